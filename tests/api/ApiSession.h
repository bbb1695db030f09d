#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"
#include "tests/support/FakeEngine.h"

namespace api_test {

using Lines = std::vector<std::string>;

// The recording engine on the C interface: it hands its callbacks over with nkb_initialize and
// releases the texts it receives with nkb_freeString.
class ApiEngine : public FakeEngine {
 public:
  ApiEngine() : FakeEngine(nkb_freeString) {}
  void initialize() {
    const nkb::EngineCallbacks c = callbacks();
    nkb_initialize(c.onTextEditUpdate, c.onAutofillUpdate, c.onKeyboardShow, c.onKeyboardHide,
                   c.onKeyboardDone, c.onKeyboardNext, c.onKeyboardCancel, c.onKeyboardDelete,
                   c.onKeyboardHeightChanged, c.onHardwareKeyboardChanged);
  }
};

// The parsed snapshot and log of the simulated device (nkb_sim_snapshot, nkb_sim_takeLog).
nlohmann::json snapshot();
std::vector<std::string> takeLog();

// A fresh phone with the engine's bridge created and its update pump running.
class ApiSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(nkb_sim_reset(nullptr));
    engine_.initialize();
    nkb_enableUpdates();
  }

  // Shows the keyboard for `text` (caret at its end) and lets it come up; the callbacks of the
  // show are taken.
  void showAndSettle(const std::string& text, const char* configurationJSON) {
    const auto end = static_cast<int32_t>(text.size());
    nkb_showKeyboard(text.c_str(), end, end, configurationJSON);
    nkb_sim_advance(1.0);
    engine_.take();
  }

  ApiEngine engine_;
};

}  // namespace api_test
