// Keys typed before the keyboard is up: judged one by one as live keys are, so that the same keys
// give the same text at any speed; and an edit of the focused view completes a waiting show.
#include <gtest/gtest.h>

#include <string>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

class EarlyKeys : public BridgeSession {
 protected:
  void start(bool hardwareKeyboard) {
    auto profile = platform::sim::DeviceProfile::phone();
    profile.hardwareKeyboard = hardwareKeyboard;
    BridgeSession::start(profile);
    const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
    bridge().setExtendedCallbacks(&callbacks);
    calls();
  }
  // The engine's last text and every refusal it heard, from `heard`.
  static std::string outcome(const Calls& heard) {
    std::string text = "(no text)";
    std::string refused;
    for (const std::string& call : heard) {
      if (call.rfind("text:", 0) == 0) text = call;
      if (call.rfind("refused:", 0) == 0) refused += " " + call;
    }
    return text + refused;
  }
};

TEST_F(EarlyKeys, TheSameKeysGiveTheSameTextAtAnySpeed) {
  struct Case {
    const char* mode;
    std::string json;
    std::u16string keys;
    std::string heard;  // the engine's last text and the refusals, once the show has completed
  };
  const Case cases[] = {
      {"Integer, limit 3", R"({"characterValidation":1,"characterLimit":3})", u"12a345",
       "text:123:3:3 refused:3 refused:1 refused:1"},
      {"Decimal, limit 4", R"({"characterValidation":2,"characterLimit":4})", u"1.2.34",
       "text:1.23:4:4 refused:3 refused:1"},
      {"E-mail", R"({"characterValidation":5})", u"a@b@c", "text:a@bc:4:4 refused:3"},
      {"Name, limit 5", R"({"characterValidation":4,"characterLimit":5})", u"al  bertx",
       "text:Al Be:5:5 refused:3 refused:1 refused:1 refused:1"},
      {"emoji refused, limit 2", R"({"characterLimit":2})", u"a\U0001F600bc",
       "text:ab:2:2 refused:2 refused:1"},
  };
  for (const bool hardwareKeyboard : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.mode) + (hardwareKeyboard ? ", a hardware keyboard" : ""));
      // Early: right after the pump took the show, the keyboard not yet up.
      start(hardwareKeyboard);
      show(u"", c.json);
      advance(0.0);
      ASSERT_EQ(bridge().state(), KeyboardState::PendingShow);
      device().type(c.keys);
      advance(1.0);
      ASSERT_EQ(bridge().state(), KeyboardState::Visible);
      EXPECT_EQ(outcome(calls()), c.heard) << "typed early";
      const std::u16string early = viewText();
      // Late: once the show has completed.
      start(hardwareKeyboard);
      show(u"", c.json);
      advance(2.0);
      ASSERT_EQ(bridge().state(), KeyboardState::Visible);
      calls();
      device().type(c.keys);
      EXPECT_EQ(outcome(calls()), c.heard) << "typed late";
      EXPECT_EQ(viewText(), early);
    }
  }
}

// A key on a hardware keyboard (or a paste, or a key of a soft keyboard still sliding in) proves
// that the focused view can type: the next pump pass completes the show, and the engine hears it
// with the edit. A soft keyboard that comes later still reports its height. A restore carried
// out meanwhile lets the wait go on, proof included.
TEST_F(EarlyKeys, AnEditOfTheFocusedViewCompletesAWaitingShow) {
  struct Case {
    const char* name;
    bool hardwareKeyboard;
    bool paste;
    bool restore;
    Calls heardAtTheNextPass;
    Calls heardLater;
  };
  const Case cases[] = {
      {"a hardware key", true, false, false, {"show", "text:ab:2:2"}, {}},
      {"a paste, hardware keyboard", true, true, false, {"show", "text:ab:2:2"}, {}},
      {"a soft key during the slide-in",
       false,
       false,
       false,
       {"show", "text:ab:2:2"},
       {"height:873"}},
      {"a hardware key, a restore on its way", true, false, true, {"show", "text:ab:2:2"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.hardwareKeyboard);
    show(u"a", "{}");
    if (c.restore) bridge().restoreKeyboard();
    advance(0.0);
    ASSERT_EQ(bridge().state(), KeyboardState::PendingShow);
    if (c.paste) {
      device().paste(u"b");
    } else {
      device().type(u"b");
    }
    EXPECT_TRUE(calls().empty()) << "relayed by the pump";
    advance(0.1);  // one pass
    EXPECT_EQ(bridge().state(), KeyboardState::Visible);
    EXPECT_EQ(calls(), c.heardAtTheNextPass);
    advance(2.0);
    EXPECT_EQ(calls(), c.heardLater);
    device().type(u"c");
    EXPECT_EQ(calls(), (Calls{"text:abc:3:3"})) << "live from now on";
  }
}

// The user types while the keyboard slides in, then dismisses it: the pass that completes the
// show asks for the focus once more, as a timed-out wait does, so the view is not left Visible
// without it, and the keyboard comes back.
TEST_F(EarlyKeys, AnEditThenADismissalWhileTheShowWaits) {
  start(false);
  show(u"", "{}");
  advance(0.0);
  device().type(u"a");
  device().dismissKeyboard();
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  ASSERT_NE(device().focusedInput(), nullptr);
  EXPECT_EQ(device().focusedInput()->hash(), bridge().currentView()->getHashCode());
  advance(1.0);
  EXPECT_TRUE(device().keyboardShown());
  EXPECT_EQ(calls(), (Calls{"show", "text:a:1:1", "height:873"}));
}

// Without an edit, a show still waits for its own keyboard, and each show for its own proof: an
// edit made while the previous show waited does not complete the next one.
TEST_F(EarlyKeys, EachShowWaitsForItsOwnProof) {
  start(true);
  show(u"", "{}");
  advance(0.5);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow) << "no edit, no keyboard: it waits";
  device().type(u"x");
  show(u"", "{}");  // taken by the pass that completes the first show
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  EXPECT_EQ(calls(), (Calls{"show"}));
  advance(0.5);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  device().type(u"y");
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_EQ(calls(), (Calls{"show", "text:y:1:1"}));
}

}  // namespace
}  // namespace bridge_test
