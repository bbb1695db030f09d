// The update pump and the hardware-keyboard poll: starting, stopping, never two chains.
#include <gtest/gtest.h>

#include "keyboard/bridge/HardwareKeyboardProbe.h"
#include "platform/Environment.h"
#include "platform/sim/HardwareKeyboardFacility.h"
#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

using platform::sim::HardwareKeyboardFailure;

// Counts everything that waits on the main queue, not just the bridge's own steps, so the tests
// compare two counts instead of expecting a fixed number. A second chain would keep one more task
// waiting and raise the count.
std::size_t pendingTasks() {
  return platform::Environment::current().mainQueue().pendingCount();
}

TEST_F(BridgeSession, DisablingWhileAShowIsPendingLetsTheShowFinish) {
  show(u"", "{}");
  // Runs the pass that takes the show, so that the updates are disabled in the middle of the wait
  // and not before the request was seen.
  advance(0.0);
  bridge().disableUpdates();
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_EQ(calls(), (Calls{"show", "height:873"}));
  advance(1.0);
  // The pump stopped at the step after the show completed: a new request waits.
  bridge().hideKeyboard();
  advance(1.0);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
  EXPECT_TRUE(calls().empty());
  // The hide requested while the pump stood still was kept, and the restarted pump carries it out.
  bridge().enableUpdates();
  advance(1.0);
  EXPECT_EQ(calls(), (Calls{"hide", "height:0"}));
}

TEST_F(BridgeSession, ReEnablingBeforeThePumpStopsKeepsOneChain) {
  advance(0.05);
  const std::size_t running = pendingTasks();  // the one pump step waiting
  bridge().enableUpdates();                    // already enabled: nothing
  EXPECT_EQ(pendingTasks(), running);
  bridge().disableUpdates();
  bridge().enableUpdates();  // withdraws the stop instead of starting another chain
  EXPECT_EQ(pendingTasks(), running);
  advance(1.0);
  // Over a second of steps the count stays the same, so each step has scheduled just one
  // successor.
  EXPECT_EQ(pendingTasks(), running);
  // And the pump still works.
  show(u"", "{}");
  advance(1.0);
  EXPECT_EQ(calls(), (Calls{"show", "height:873"}));
}

TEST_F(BridgeSession, WithUpdatesNeverEnabledNothingRuns) {
  start(platform::sim::DeviceProfile::phone(), /*enableUpdates=*/false);
  show(u"", "{}");
  advance(2.0);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_TRUE(calls().empty());
}

TEST_F(BridgeSession, RestoreKeyboardBypassesTheQueue) {
  start(platform::sim::DeviceProfile::phone(), /*enableUpdates=*/false);
  bridge().restoreKeyboard();
  advance(0.05);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden) << "runs 0.1 s after the call";
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingShow);
  // The focus moved although the pump has never run; only the completion of the show depends on
  // it.
  EXPECT_TRUE(hiddenViews().singleLineView()->isFirstResponder());
  advance(1.0);
  EXPECT_TRUE(calls().empty()) << "the show completes only when the pump runs";
  bridge().enableUpdates();
  advance(0.1);
  // No show request has set the traits yet, so the suggestion bar is up: 291 + 45 points.
  EXPECT_EQ(calls(), (Calls{"show", "height:1008"}));
}

TEST_F(BridgeSession, RequestTextEditUpdateFocusesForAMoment) {
  bridge().requestTextEditUpdate();
  advance(0.09);
  EXPECT_FALSE(hiddenViews().singleLineView()->isFirstResponder());
  advance(0.02);
  EXPECT_TRUE(hiddenViews().singleLineView()->isFirstResponder());
  advance(3.45);
  // The checks bracket both moments: the focus comes between 0.09 and 0.11 s after the request and
  // goes between 3.56 and 3.66 s after it.
  EXPECT_TRUE(hiddenViews().singleLineView()->isFirstResponder());
  advance(0.1);
  EXPECT_FALSE(hiddenViews().singleLineView()->isFirstResponder());
}

TEST_F(BridgeSession, ShowThenHideInOnePass) {
  show(u"abc", "{}");
  bridge().hideKeyboard();
  advance(0.0);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingHide);
  EXPECT_EQ(viewText(), u"abc");
  EXPECT_FALSE(hiddenViews().singleLineView()->isFirstResponder());
  advance(0.1);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  // One pass took both requests in order: the text of the show reached the view, but the hide
  // overrode its wait for the keyboard. The show never completed, so the engine hears neither
  // "show" nor a height.
  EXPECT_EQ(calls(), (Calls{"hide"}));
}

TEST_F(BridgeSession, HideWhileHiddenStillReportsTheHide) {
  bridge().hideKeyboard();
  advance(0.2);
  EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  EXPECT_EQ(calls(), (Calls{"hide"}));
}

TEST_F(BridgeSession, MalformedConfigurationShowsWithDefaults) {
  // Some of these are not JSON at all, while "[1,2]" and "null" are valid JSON but not an object
  // with settings.
  for (const std::string json : {"{", "not json", "[1,2]", "null", ""}) {
    SCOPED_TRACE(json);
    show(u"abc", json);
    advance(1.0);
    EXPECT_EQ(bridge().state(), KeyboardState::Visible);
    EXPECT_EQ(bridge().characterValidation(), 0);
    EXPECT_EQ(bridge().currentView(),
              static_cast<NKBInputView*>(hiddenViews().singleLineView().get()));
    // Hiding in between makes the next case bring the keyboard up from the hidden state again.
    bridge().hideKeyboard();
    advance(1.0);
  }
  bridge().showKeyboard(u"x", 1, 1, std::nullopt);  // no configuration text at all
  advance(1.0);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible);
}

TEST_F(BridgeSession, ASecondInitializeReplacesTheBridge) {
  showAndSettle(u"old");
  bridge().enableHardwareKeyboardUpdates();
  advance(0.1);
  const auto first = NKBNativeKeyboard::getInstance();
  initializeBridge(engine_);
  const auto second = NKBNativeKeyboard::getInstance();
  EXPECT_NE(first, second);
  EXPECT_EQ(device().window()->subviews().size(), 5u) << "the replaced bridge's views left";

  // Work that only a running chain carries out, for each bridge: a queued hide on the old one, a
  // queued show on the new one, and a hardware keyboard for either poll to report. Both bridges'
  // callbacks reach the one recorder, so any pass of either chain would be heard.
  first->hideKeyboard();
  // bridge() looks up the current instance at each call, so this request goes to the new bridge.
  show(u"new", "{}");
  device().setHardwareKeyboard(true);
  // Long enough for several poll periods of 3 s as well as many pump steps.
  advance(10.0);
  EXPECT_TRUE(calls().empty()) << "the old chains stopped and the new bridge waits for enabling";
  EXPECT_EQ(first->state(), KeyboardState::Visible) << "the old pump never took its hide";
  EXPECT_EQ(second->state(), KeyboardState::Hidden) << "the new pump never took its show";

  second->enableHardwareKeyboardUpdates();
  advance(0.0);
  EXPECT_EQ(calls(), (Calls{"hardware:1"}));
  // With the hardware keyboard gone, the soft keyboard can come up for the show that is still
  // queued.
  device().setHardwareKeyboard(false);
  second->enableUpdates();
  advance(1.0);
  EXPECT_EQ(second->state(), KeyboardState::Visible);
  EXPECT_EQ(first->state(), KeyboardState::Visible);
  device().type(u"!");
  const auto seen = calls();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "text:new!:4:4");
}

// --- Hardware keyboard ------------------------------------------------------------------------

TEST_F(BridgeSession, HardwareKeyboardPollReportsChanges) {
  bridge().enableHardwareKeyboardUpdates();
  advance(0.0);
  EXPECT_TRUE(calls().empty()) << "nothing attached, nothing to report";
  device().setHardwareKeyboard(true);
  advance(2.9);
  EXPECT_TRUE(calls().empty()) << "noticed at the next tick";
  // The first tick ran at 0 s and the next is due at 3 s: the check at 2.9 s comes too early, the
  // one at 3.1 s sees the change.
  advance(0.2);
  EXPECT_EQ(calls(), (Calls{"hardware:1"}));
  device().setHardwareKeyboard(false);
  advance(3.0);
  EXPECT_EQ(calls(), (Calls{"hardware:0"}));
  advance(30.0);
  EXPECT_TRUE(calls().empty());
}

TEST_F(BridgeSession, HardwareKeyboardPollStopsAfterOneLastTick) {
  bridge().enableHardwareKeyboardUpdates();
  advance(0.1);
  bridge().disableHardwareKeyboardUpdates();
  device().setHardwareKeyboard(true);
  advance(3.0);  // the last tick still tests
  // Disabling leaves the tick already scheduled for 3 s in place; it reports the change but
  // schedules no successor, so the later detaching goes unheard.
  EXPECT_EQ(calls(), (Calls{"hardware:1"}));
  device().setHardwareKeyboard(false);
  advance(10.0);
  EXPECT_TRUE(calls().empty());
}

TEST_F(BridgeSession, EnableDisableEnableWithinOnePeriodKeepsOneTickChain) {
  bridge().enableHardwareKeyboardUpdates();
  advance(0.1);
  const std::size_t running = pendingTasks();
  bridge().disableHardwareKeyboardUpdates();
  bridge().enableHardwareKeyboardUpdates();
  EXPECT_EQ(pendingTasks(), running);
  // Spans three poll periods, in which a second chain would have shown up in the count.
  advance(9.0);
  EXPECT_EQ(pendingTasks(), running);
}

TEST_F(BridgeSession, AFailingHardwareKeyboardFacilityAnswersNotAttached) {
  device().setHardwareKeyboard(true);
  bridge().enableHardwareKeyboardUpdates();
  advance(0.0);
  EXPECT_EQ(calls(), (Calls{"hardware:1"}));
  for (auto failure :
       {HardwareKeyboardFailure::ClassAbsent, HardwareKeyboardFailure::NoSharedInstanceMethod,
        HardwareKeyboardFailure::NullSharedInstance, HardwareKeyboardFailure::WrongClass,
        HardwareKeyboardFailure::MissingMethod, HardwareKeyboardFailure::MethodThrows}) {
    device().setHardwareKeyboardFailure(failure);
    EXPECT_FALSE(nkb::isHardwareKeyboardAttached());
    // Clearing the failure has to bring back the true answer, which shows that the false one came
    // from this failure alone. No time passes in the loop, so the poll sees none of it.
    device().setHardwareKeyboardFailure(HardwareKeyboardFailure::None);
    EXPECT_TRUE(nkb::isHardwareKeyboardAttached());
  }
  device().setHardwareKeyboardFailure(HardwareKeyboardFailure::MethodThrows);
  advance(3.0);
  EXPECT_EQ(calls(), (Calls{"hardware:0"})) << "a failure reads as detached, reported once";
  // The facility still fails at this tick, but the answer is the same as at the last one, and only
  // changes are reported.
  advance(3.0);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace bridge_test
