#pragma once

#include <gtest/gtest.h>

#include <string>

#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"
#include "tests/api/EngineRecorder.h"

namespace api_test {

using Lines = std::vector<std::string>;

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

  EngineRecorder engine_;
};

}  // namespace api_test
