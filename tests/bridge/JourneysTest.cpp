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
  EXPECT_EQ(bridge().currentView(), static_cast<NKBInputView*>(bridge().multilineView().get()));
  EXPECT_FALSE(bridge().multilineView()->isFirstResponder())
      << "focused only once the keyboard went";
  advance(0.5);  // the single-line view's keyboard leaves, then the multi-line view takes focus
  EXPECT_TRUE(bridge().multilineView()->isFirstResponder());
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

  // A will-hide within 0.5 s of the show is not the user's doing.
  show(u"abc", "{}");
  advance(0.3);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible) << "keyboardVisible stayed true";
  calls();
  device().dismissKeyboard();
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_TRUE(calls().empty());
}

TEST_F(BridgeSession, DismissingAnAutofillViewCancelsThroughTheEndOfEditing) {
  showAndSettle(u"", R"({"autofillType":1})");
  EXPECT_EQ(bridge().currentView()->getAutofillType(), 1);
  device().dismissKeyboard();
  // The will-hide leaves an autofill view alone; the end of editing reports the cancel.
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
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

TEST_F(BridgeSession, EditsWhileAShowIsPendingAreNotRelayed) {
  show(u"ab", "{}");
  advance(0.0);
  ASSERT_EQ(bridge().state(), KeyboardState::PendingShow);
  device().type(u"c");
  EXPECT_EQ(viewText(), u"abc");
  EXPECT_TRUE(calls().empty());
  advance(1.0);
  EXPECT_EQ(calls(), (Calls{"show", "height:873"}));
  device().type(u"d");
  EXPECT_EQ(calls(), (Calls{"text:abcd:4:4"})) << "the next edit carries the earlier one";
}

}  // namespace
}  // namespace bridge_test
