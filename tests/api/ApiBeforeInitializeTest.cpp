// Until the engine creates the bridge, its calls do nothing; a reset device has no bridge.
#include <gtest/gtest.h>

#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"
#include "tests/api/ApiSession.h"

namespace api_test {
namespace {

// Updates go on first and off last, so the show, edit, hide and restore between them are issued as
// a running engine would issue them.
void issueEveryEngineCommand() {
  nkb_enableUpdates();
  nkb_enableHardwareKeyboardUpdates();
  nkb_showKeyboard("abc", 0, 3, "{\"autofillType\":19}");
  nkb_updateTextEdit("abcd", 4, 4);
  nkb_hideKeyboard();
  nkb_requestTextEditUpdate();
  nkb_restoreKeyboard();
  nkb_saveCredentials("example.com");
  nkb_setTextFieldRect(0, 0, 10, 10);
  nkb_announce("Signed in");
  nkb_announce(nullptr);
  nkb_disableUpdates();
  nkb_disableHardwareKeyboardUpdates();
}

TEST(ApiBeforeInitialize, EveryEngineCallIsANoOp) {
  ASSERT_TRUE(nkb_sim_reset("{\"hardwareKeyboard\":true}"));
  ApiEngine engine;
  EXPECT_FALSE(nkb_hasInstance());

  issueEveryEngineCommand();
  // Ten simulated seconds give anything wrongly queued time to surface; the clock runs without a
  // bridge, so uptime reads 10 below.
  nkb_sim_advance(10);

  EXPECT_TRUE(engine.take().empty());
  EXPECT_TRUE(takeLog().empty());
  const auto state = snapshot();
  EXPECT_TRUE(state["state"].is_null());
  EXPECT_TRUE(state["currentView"].is_null());
  EXPECT_FALSE(state["softKeyboardShown"]);
  EXPECT_EQ(state["announcements"], nlohmann::json::array());
  EXPECT_DOUBLE_EQ(state["uptime"], 10.0);
}

TEST(ApiBeforeInitialize, AResetDeviceHasNoBridgeUntilTheNextInitialize) {
  ASSERT_TRUE(nkb_sim_reset(nullptr));
  ApiEngine engine;
  engine.initialize();
  ASSERT_TRUE(nkb_hasInstance());
  nkb_enableUpdates();
  nkb_showKeyboard("abc", 3, 3, "{}");
  nkb_sim_advance(1);
  // Taking the calls also empties the recording, so the later check for silence covers only what
  // follows the second reset.
  EXPECT_EQ(engine.take(), (std::vector<std::string>{"show", "height:873"}));

  // This reset comes with the keyboard up, updates enabled and the callbacks already handed over,
  // so the old bridge must go along with its state; the clock drops from 1 to 0.
  ASSERT_TRUE(nkb_sim_reset(nullptr));
  EXPECT_FALSE(nkb_hasInstance());
  EXPECT_DOUBLE_EQ(nkb_sim_uptime(), 0.0);
  issueEveryEngineCommand();
  nkb_sim_advance(5);
  EXPECT_TRUE(engine.take().empty());
  EXPECT_TRUE(snapshot()["state"].is_null());

  engine.initialize();
  EXPECT_TRUE(nkb_hasInstance());
  // The new bridge starts Hidden, inheriting nothing from the earlier show.
  EXPECT_EQ(snapshot()["state"], "Hidden");
}

}  // namespace
}  // namespace api_test
