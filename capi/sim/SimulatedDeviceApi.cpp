// The simulated device's C functions, for tests and tools: each finds the device that the last
// nkb_sim_reset made and acts on it; without one they do nothing.
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "capi/core/AbiGuard.h"
#include "capi/core/AbiText.h"
#include "capi/core/DeviceHooks.h"
#include "capi/sim/DeviceProfileJson.h"
#include "capi/sim/DeviceSnapshot.h"
#include "nkb/nkb_sim.h"
#include "platform/Environment.h"
#include "platform/sim/SimulatedDevice.h"

using nkb::abi::guarded;
using platform::sim::SimulatedDevice;

namespace {

// Runs `action` on the current device and answers what it answers; false without a device.
template <class Action>
bool onDevice(const char* function, Action&& action) {
  return guarded(function, false, [&] {
    auto device = SimulatedDevice::current();
    return device ? static_cast<bool>(action(*device)) : false;
  });
}

// JSON for the caller, never throwing on texts that are not UTF-8.
char* jsonOut(const nlohmann::json& json) {
  return nkb::abi::copyOut(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

extern "C" {

bool nkb_sim_reset(const char* profileJSON) {
  return guarded("nkb_sim_reset", false, [&] {
    auto parsed = platform::sim::parseDeviceProfile(profileJSON ? profileJSON : "");
    SimulatedDevice::reset(parsed.profile);
    // A fresh process has no bridge: the engine's calls find none until it initializes again.
    nkb::abi::forgetBridge();
    // Logged after the reset, which starts the captured log afresh.
    if (parsed.error) {
      platform::Environment::current().log().write("nkb_sim_reset: " + *parsed.error +
                                                   "; using the default phone");
    }
    return !parsed.error;
  });
}

double nkb_sim_uptime(void) {
  return guarded("nkb_sim_uptime", 0.0, [] { return platform::Environment::current().uptime(); });
}

void nkb_sim_advance(double seconds) {
  // NaN or infinity would never let the clock stop; they and negative times run what is due now.
  const double step = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  onDevice("nkb_sim_advance", [&](SimulatedDevice& device) {
    device.advance(step);
    return true;
  });
}

bool nkb_sim_type(const char* text) {
  return onDevice("nkb_sim_type",
                  [&](SimulatedDevice& device) { return device.type(nkb::abi::fromUtf8(text)); });
}

bool nkb_sim_paste(const char* text) {
  return onDevice("nkb_sim_paste",
                  [&](SimulatedDevice& device) { return device.paste(nkb::abi::fromUtf8(text)); });
}

bool nkb_sim_pressReturn(void) {
  return onDevice("nkb_sim_pressReturn",
                  [](SimulatedDevice& device) { return device.pressReturn(); });
}

bool nkb_sim_pressDelete(void) {
  return onDevice("nkb_sim_pressDelete",
                  [](SimulatedDevice& device) { return device.pressDelete(); });
}

bool nkb_sim_select(int32_t start, int32_t end) {
  return onDevice("nkb_sim_select",
                  [&](SimulatedDevice& device) { return device.select(start, end); });
}

bool nkb_sim_dismissKeyboard(void) {
  return onDevice("nkb_sim_dismissKeyboard",
                  [](SimulatedDevice& device) { return device.dismissKeyboard(); });
}

void nkb_sim_setMarkedText(const char* text, int32_t selectedStart, int32_t selectedEnd) {
  onDevice("nkb_sim_setMarkedText", [&](SimulatedDevice& device) {
    return device.setMarkedText(nkb::abi::fromUtf8(text), selectedStart, selectedEnd);
  });
}

void nkb_sim_unmarkText(void) {
  onDevice("nkb_sim_unmarkText", [](SimulatedDevice& device) { return device.unmarkText(); });
}

void nkb_sim_setHardwareKeyboard(bool attached) {
  onDevice("nkb_sim_setHardwareKeyboard", [&](SimulatedDevice& device) {
    device.setHardwareKeyboard(attached);
    return true;
  });
}

bool nkb_sim_autofill(int64_t autofillType, const char* text) {
  return onDevice("nkb_sim_autofill", [&](SimulatedDevice& device) {
    const auto contentType = nkb::abi::contentTypeForAutofillType(autofillType);
    return contentType && device.autofill(*contentType, nkb::abi::fromUtf8(text));
  });
}

void nkb_sim_setCredentialStoreFailure(const char* message) {
  onDevice("nkb_sim_setCredentialStoreFailure", [&](SimulatedDevice& device) {
    device.credentials().failWith(message ? std::optional<std::string>(message) : std::nullopt);
    return true;
  });
}

bool nkb_sim_credentialSaved(const char* domain, const char* account, const char* password) {
  return onDevice("nkb_sim_credentialSaved", [&](SimulatedDevice& device) {
    return device.credentials().holds(nkb::abi::fromUtf8(domain), nkb::abi::fromUtf8(account),
                                      nkb::abi::fromUtf8(password));
  });
}

char* nkb_sim_snapshot(void) {
  return guarded("nkb_sim_snapshot", static_cast<char*>(nullptr),
                 [] { return jsonOut(platform::sim::deviceSnapshot()); });
}

char* nkb_sim_takeLog(void) {
  return guarded("nkb_sim_takeLog", static_cast<char*>(nullptr), [] {
    return jsonOut(nlohmann::json(platform::Environment::current().log().takeLines()));
  });
}

}  // extern "C"
