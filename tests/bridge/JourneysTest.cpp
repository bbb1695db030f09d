// Whole keyboard sessions: the engine's commands, the user's actions and the callbacks that the
// engine receives, in order.
#include <gtest/gtest.h>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

TEST_F(BridgeSession, ShowTypeDoneHide) {
  show(u"", R"({"characterValidation":1})");
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  EXPECT_TRUE(calls().empty());
  advance(0.2);  // the keyboard has slid in; the next pass sees it
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_EQ(calls(), (Calls{"show", "height:873"}));
  advance(1.0);
  EXPECT_TRUE(calls().empty()) << "the height is reported once";

  device().type(u"1a2");
  EXPECT_EQ(calls(), (Calls{"text:1:1:1", "text:1:1:1", "text:12:2:2"}));
  EXPECT_EQ(viewText(), u"12");

  device().pressReturn();
  EXPECT_EQ(calls(), (Calls{"done"}));
  EXPECT_EQ(viewText(), u"12");

  bridge().hideKeyboard();
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingHide);
  advance(0.5);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_EQ(calls(), (Calls{"hide", "height:0"}));
  EXPECT_FALSE(device().keyboardShown());
}

TEST_F(BridgeSession, NonIntegralNativeScaleIsTruncated) {
  auto profile = platform::sim::DeviceProfile::phone();
  profile.keyboardHeight = 271;
  profile.nativeScale = 2.608;
  start(profile);
  show(u"", "{}");
  advance(1.0);
  EXPECT_EQ(calls(), (Calls{"show", "height:706"}));
}

TEST_F(BridgeSession, TimeOutsWithAHardwareKeyboardAttached) {
  auto profile = platform::sim::DeviceProfile::phone();
  profile.hardwareKeyboard = true;
  start(profile);
  EXPECT_EQ(calls(), (Calls{"hardware:1"})) << "reported during creation";

  show(u"abc", "{}");
  advance(1.5);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow) << "waits up to 1.5 s";
  EXPECT_TRUE(calls().empty());
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_EQ(calls(), (Calls{"show"})) << "no height: the soft keyboard never came";

  // The focus is real, so typing still works with the hardware keyboard.
  device().type(u"d");
  EXPECT_EQ(calls(), (Calls{"text:abcd:4:4"}));

  bridge().hideKeyboard();
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden) << "nothing to wait for";
  EXPECT_EQ(calls(), (Calls{"hide"}));
}

TEST_F(BridgeSession, SwitchingToTheMultilineViewWhileTheKeyboardIsUp) {
  showAndSettle(u"one");
  show(u"two", R"({"lineType":1})");
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingReload);
  EXPECT_EQ(bridge().currentView(),
            static_cast<NKBInputView*>(hiddenViews().multilineView().get()));
  EXPECT_FALSE(hiddenViews().multilineView()->isFirstResponder())
      << "focused only once the keyboard went";
  advance(0.5);  // the single-line view's keyboard leaves, then the multi-line view takes focus
  EXPECT_TRUE(hiddenViews().multilineView()->isFirstResponder());
  advance(0.5);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  const auto seen = calls();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "show");
  device().type(u"!");
  EXPECT_EQ(calls(), (Calls{"text:two!:4:4"}));
}

TEST_F(BridgeSession, UserDismissingTheKeyboardIsACancel) {
  showAndSettle(u"abc");
  device().dismissKeyboard();
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_EQ(calls(), (Calls{"cancel"}));
  advance(1.0);
  EXPECT_EQ(calls(), (Calls{"height:0"}));

  // The keyboard that left is no verdict for the next show, which waits for its own keyboard; a
  // dismissal while that slides in leaves the wait to ask for the focus again, and the show
  // completes once a keyboard is really up.
  show(u"abc", "{}");
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  device().dismissKeyboard();
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  EXPECT_TRUE(calls().empty());
  advance(1.0);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_EQ(calls(), (Calls{"show", "height:873"}));
  EXPECT_TRUE(device().keyboardShown());
  ASSERT_NE(device().focusedInput(), nullptr);
  EXPECT_EQ(device().focusedInput()->hash(), bridge().currentView()->getHashCode());

  // A show that finds its keyboard up completes at once; closing that keyboard at once is still
  // the user's cancel, since the view has lost the focus.
  show(u"abcd", "{}");
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_EQ(calls(), (Calls{"show"}));
  device().dismissKeyboard();
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_EQ(calls(), (Calls{"cancel"}));
}

TEST_F(BridgeSession, AKeyboardThatLeavesForAHardwareOneCancelsTheFieldForGood) {
  showAndSettle(u"ab");
  advance(1.0);  // past the grace time of an unasked hide
  device().setHardwareKeyboard(true);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_EQ(calls(), (Calls{"cancel"}));
  // The cancelled field lets the focus go: neither the hardware keyboard's keys nor the soft
  // keyboard that comes back once it leaves reach a field the engine has closed.
  EXPECT_EQ(device().focusedInput(), nullptr);
  device().type(u"x");
  device().setHardwareKeyboard(false);
  advance(1.0);
  EXPECT_FALSE(device().keyboardShown());
  EXPECT_EQ(viewText(), u"ab");
  EXPECT_EQ(calls(), (Calls{"height:0"}));
}

TEST_F(BridgeSession, DismissingAnAutofillViewCancelsThroughTheEndOfEditing) {
  showAndSettle(u"", R"({"autofillType":1})");
  EXPECT_EQ(bridge().currentView()->getAutofillType(), 1);
  device().dismissKeyboard();
  // The will-hide leaves an autofill view alone; the end of editing reports the cancel, and the
  // bridge is hidden from then on.
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_EQ(calls(), (Calls{"cancel"}));
}

TEST_F(BridgeSession, OnlyTheNewestEngineUpdateIsApplied) {
  showAndSettle(u"abc");
  bridge().updateTextEdit(u"x", 1, 1);
  bridge().updateTextEdit(u"xy", 2, 2);
  bridge().updateTextEdit(u"xyz", 1, 2);
  advance(0.1);
  EXPECT_EQ(viewText(), u"xyz");
  EXPECT_EQ(bridge().lastSelectionStartPosition(), 1);
  EXPECT_EQ(bridge().lastSelectionEndPosition(), 2);
  EXPECT_TRUE(calls().empty()) << "an engine update is not echoed";

  // The same text again changes nothing; a new selection on the same text only moves it.
  device().select(0, 0);
  bridge().updateTextEdit(u"xyz", 1, 2);
  advance(0.1);
  EXPECT_EQ(bridge().currentView()->getText(), u"xyz");
  EXPECT_EQ(device().focusedInput()->selectedTextRange().start.offset, 0);
  bridge().updateTextEdit(u"xyz", 3, 3);
  advance(0.1);
  EXPECT_EQ(device().focusedInput()->selectedTextRange().start.offset, 3);
}

// An engine update that the user's keys overtook is applied, and the engine, which heard those
// keys after it sent the update, then hears what the view holds.
TEST_F(BridgeSession, AnEngineUpdateOvertakenByKeysIsRelayedBack) {
  showAndSettle(u"hello");
  bridge().updateTextEdit(u"", 0, 0);  // the chat clears its field
  device().type(u"abc");
  EXPECT_EQ(calls(), (Calls{"text:helloa:6:6", "text:helloab:7:7", "text:helloabc:8:8"}));
  advance(0.1);
  EXPECT_EQ(viewText(), u"");
  EXPECT_EQ(calls(), (Calls{"text::0:0"}));
  device().type(u"d");
  EXPECT_EQ(calls(), (Calls{"text:d:1:1"}));

  // An update sent after the engine heard every key is not echoed, nor one the keys agree with.
  bridge().updateTextEdit(u"x", 1, 1);
  advance(0.1);
  device().type(u"y");
  calls();
  bridge().updateTextEdit(u"xy", 2, 2);
  device().type(u"z");
  advance(0.1);
  EXPECT_EQ(calls(), (Calls{"text:xyz:3:3", "text:xy:2:2"}));
  bridge().updateTextEdit(u"xy!", 3, 3);
  device().type(u"!");
  advance(0.1);
  EXPECT_EQ(calls(), (Calls{"text:xy!:3:3"}));
  EXPECT_EQ(viewText(), u"xy!");
}

}  // namespace
}  // namespace bridge_test
