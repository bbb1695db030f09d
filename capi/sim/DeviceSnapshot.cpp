/*
 * Merges two sources into one flat object: the simulated device's profile and keyboard, and the
 * bridge's side as bridgeSnapshot reports it. Either may be missing, and its keys then hold null,
 * false or zero.
 */
#include "capi/sim/DeviceSnapshot.h"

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

}  // namespace

nlohmann::json deviceSnapshot() {
  const auto device = SimulatedDevice::current();
  // The constant object's operator[] must not be given a missing key; bridgeSnapshot fills in all
  // of them even without a bridge.
  const auto bridge = nkb::abi::bridgeSnapshot();
  // keyboardVisible is the bridge's belief and softKeyboardShown the device's own state, so the
  // two can differ.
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
  };
}

}  // namespace platform::sim
