/*
 * Merges the simulated device's own state with the bridge's snapshot into one flat JSON object.
 * Device and bridge are looked up separately and either may be missing: the fields of the missing
 * one become null, false, zero or an empty list, and the set of keys stays the same.
 */
#include "capi/sim/DeviceSnapshot.h"

#include "capi/core/AbiText.h"
#include "capi/core/DeviceHooks.h"
#include "platform/Environment.h"
#include "platform/sim/SimulatedDevice.h"

namespace platform::sim {
namespace {

nlohmann::json profileSnapshot(const DeviceProfile& profile) {
  return {
      {"name", profile.name},
      {"idiom", profile.idiom},
      {"screenWidth", profile.screenWidth},
      {"screenHeight", profile.screenHeight},
      {"scale", profile.scale},
      {"nativeScale", profile.nativeScale},
  };
}

nlohmann::json announcements(const SimulatedDevice& device) {
  // Starts as an explicit array, so that no announcements give [] and not null.
  auto said = nlohmann::json::array();
  for (const std::u16string& message : device.announcements()) {
    said.push_back(nkb::abi::toUtf8(message));
  }
  return said;
}

}  // namespace

nlohmann::json deviceSnapshot() {
  const auto device = SimulatedDevice::current();
  // Being const, this object can't gain a key on lookup, and nlohmann::json leaves reading a
  // missing one undefined: each name read below must exist in bridgeSnapshot().
  const auto bridge = nkb::abi::bridgeSnapshot();
  return {
      {"uptime", Environment::current().uptime()},
      {"device", device ? profileSnapshot(device->profile()) : nlohmann::json(nullptr)},
      {"state", bridge["state"]},
      {"keyboardVisible", bridge["keyboardVisible"]},
      {"currentKeyboardHeight", bridge["currentKeyboardHeight"]},
      {"lastKeyboardHeight", bridge["lastKeyboardHeight"]},
      {"softKeyboardShown", device && device->keyboardShown()},
      {"softKeyboardHeight", device ? device->keyboardHeight() : 0.0},
      {"hardwareKeyboard", device && device->keyboard().hardwareKeyboardAttached()},
      {"currentView", bridge["currentView"]},
      {"announcements", device ? announcements(*device) : nlohmann::json::array()},
  };
}

}  // namespace platform::sim
