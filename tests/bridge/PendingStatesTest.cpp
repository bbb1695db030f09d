// The waits for the keyboard: what a pending show or hide does on each pass, when it gives up,
// and what a will-hide means while a show is still pending.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/TextField.h"
#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

TEST_F(BridgeSession, WillHideWhileAShowIsPending) {
  struct Case {
    const char* name;
    double untilDismissed;  // after the pass that took the show; did-show comes at 0.25 s
    bool heightRecorded;
    KeyboardState state;
    Calls heard;
    Calls heardLater;
  };
  const Case cases[] = {
      // The wait goes on and asks for the focus again, so the keyboard comes back.
      {"before any did-show", 0.1, false, KeyboardState::PendingShow, {}, {"show", "height:873"}},
      // The keyboard had come up: the user closed it, which cancels.
      {"once a height was recorded", 0.26, true, KeyboardState::Hidden, {"cancel"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(platform::sim::DeviceProfile::phone());
    show(u"abc", "{}");
    advance(0.0);
    advance(c.untilDismissed);
    ASSERT_EQ(bridge().state(), KeyboardState::PendingShow);
    ASSERT_EQ(bridge().currentKeyboardHeight() > 0, c.heightRecorded);
    device().dismissKeyboard();
    EXPECT_EQ(bridge().state(), c.state);
    EXPECT_EQ(calls(), c.heard);
    advance(1.0);
    EXPECT_EQ(calls(), c.heardLater);
  }
}

// Something else moves the focus back before every pass of the wait; each pass moves it again,
// until the wait times out.
TEST_F(BridgeSession, EveryWaitingPassRepeatsItsFocusMove) {
  struct Case {
    const char* name;
    std::function<void()> begin;  // leaves the bridge waiting, its focus move made
    KeyboardState waiting;
    bool focusedAfterPass;
    KeyboardState timedOut;
    Calls heard;
  };
  const Case cases[] = {
      {"pending show: the focus request",
       [this] {
         device().setHardwareKeyboard(true);  // the soft keyboard never comes
         show(u"", "{}");
         advance(0.0);
       },
       KeyboardState::PendingShow,
       true,
       KeyboardState::Visible,
       {"show"}},
      {"pending hide: the focus loss",
       [this] {
         showAndSettle(u"");
         bridge().hideKeyboard();
         advance(0.1);
       },
       KeyboardState::PendingHide,
       false,
       KeyboardState::Hidden,
       {"hide", "height:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(platform::sim::DeviceProfile::phone());
    c.begin();
    const auto view = hiddenViews().singleLineView();
    // Thirteen passes stay well inside the 1.5 s wait.
    for (int pass = 1; pass <= 13; ++pass) {
      SCOPED_TRACE(pass);
      ASSERT_EQ(view->isFirstResponder(), c.focusedAfterPass);
      if (c.focusedAfterPass) {
        view->resignFirstResponder();
      } else {
        view->becomeFirstResponder();
      }
      advance(0.1);
      EXPECT_EQ(bridge().state(), c.waiting);
      EXPECT_EQ(view->isFirstResponder(), c.focusedAfterPass);
    }
    EXPECT_TRUE(calls().empty());
    advance(0.5);
    EXPECT_EQ(bridge().state(), c.timedOut);
    EXPECT_EQ(calls(), c.heard);
  }
}

// The focus lost since the last pass of the wait (a keyboard that never reports a height,
// dismissed): the pass that times out asks for it once more, so Visible has a focused view.
TEST_F(BridgeSession, AShowThatTimesOutFocusesItsViewOnceMore) {
  device().setHardwareKeyboard(true);
  show(u"", "{}");
  advance(0.0);
  const auto view = hiddenViews().singleLineView();
  advance(1.45);
  ASSERT_EQ(bridge().state(), KeyboardState::PendingShow);
  view->resignFirstResponder();
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_TRUE(view->isFirstResponder());
  EXPECT_EQ(calls(), (Calls{"show"}));
}

TEST_F(BridgeSession, APendingHideTimesOutWhileTheKeyboardStaysUp) {
  showAndSettle(u"abc");
  // Another input of the app takes the focus, so the keyboard stays up for it.
  auto other = std::make_shared<platform::TextField>(platform::Rect{0, 0, 200, 40});
  device().window()->addSubview(other);
  other->becomeFirstResponder();
  advance(0.5);
  calls();

  bridge().hideKeyboard();
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingHide);
  advance(1.35);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingHide) << "still within the 1.5 s wait";
  EXPECT_TRUE(calls().empty());
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_TRUE(device().keyboardShown());
  EXPECT_EQ(calls(), (Calls{"hide"})) << "no height: the keyboard that stays is not the field's";
  advance(2.0);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace bridge_test
