#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "platform/sim/SimulatedDevice.h"
#include "tests/session/PrintKeyboardState.h"
#include "tests/support/FakeEngineBridge.h"
#include "tests/support/HiddenViewsAccess.h"

namespace bridge_test {

using Calls = std::vector<std::string>;

// A keyboard session on a simulated device: the engine creates the bridge and enables updates,
// then the test gives commands, moves time and acts as the user.
class BridgeSession : public ::testing::Test {
 protected:
  void SetUp() override { start(platform::sim::DeviceProfile::phone()); }

  void start(const platform::sim::DeviceProfile& profile, bool enableUpdates = true) {
    device_ = platform::sim::SimulatedDevice::reset(profile);
    initializeBridge(engine_);
    if (enableUpdates) bridge().enableUpdates();
  }

  NKBNativeKeyboard& bridge() { return *NKBNativeKeyboard::getInstance(); }
  HiddenViewsAccess hiddenViews() { return HiddenViewsAccess(bridge()); }
  platform::sim::SimulatedDevice& device() { return *device_; }

  void show(const std::u16string& text, const std::string& json, std::int32_t start = -1,
            std::int32_t end = -1) {
    const auto length = static_cast<std::int32_t>(text.size());
    bridge().showKeyboard(text, start < 0 ? length : start, end < 0 ? length : end,
                          std::u16string(json.begin(), json.end()));
  }
  void advance(double seconds) { device_->advance(seconds); }
  // Shows with `json` and lets the keyboard come up; the callbacks of the show are taken.
  void showAndSettle(const std::u16string& text, const std::string& json = "{}") {
    show(text, json);
    advance(1.0);
    calls();
  }
  Calls calls() { return engine_.take(); }
  std::u16string viewText() { return bridge().currentView()->getText(); }

  FakeEngine engine_;
  std::shared_ptr<platform::sim::SimulatedDevice> device_;
};

}  // namespace bridge_test
