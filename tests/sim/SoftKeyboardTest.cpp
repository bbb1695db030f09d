/*
 * Tests when the soft keyboard slides in and out, which notifications it posts and which frames
 * they carry. Focus, input traits and the hardware keyboard are the inputs; each test changes
 * them, advances the simulated clock and compares the recorded names, times and end frames. The
 * recorder holds keyboard notifications alone, while `log_` mixes them with delegate events, so
 * order across the two is checked there. Most expected frames are for the phone, 390 by 844, with
 * a keyboard 336 high, or 291 without suggestions. Tests that need another profile tear the
 * fixture down and start it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextInputTraits.h"
#include "tests/sim/SimFixture.h"

namespace sim_test {
namespace {

using platform::Rect;
using platform::TextAutocorrectionType;
using platform::sim::SoftKeyboard;
using Names = std::vector<std::string>;

constexpr const char* kWillShow = "KeyboardWillShow";
constexpr const char* kDidShow = "KeyboardDidShow";
constexpr const char* kWillHide = "KeyboardWillHide";
constexpr const char* kDidHide = "KeyboardDidHide";
constexpr const char* kDidChangeFrame = "KeyboardDidChangeFrame";

class SoftKeyboardTest : public SimTest {
 protected:
  // The phone's keys without the suggestion bar.
  void withoutSuggestions(platform::TextInput& input) {
    // Must be called before the input takes the focus, or be followed by `reloadInputViews()`,
    // because a keyboard already up does not notice the change.
    input.setAutocorrectionType(TextAutocorrectionType::No);
  }
};

TEST_F(SoftKeyboardTest, ShowPostsWillShowAtOnceAndTheRestWhenTheAnimationEnds) {
  withoutSuggestions(*field_);
  field_->becomeFirstResponder();
  EXPECT_EQ(log_.events, (Names{"field begin", kWillShow}));
  EXPECT_EQ(device_->keyboard().phase(), SoftKeyboard::Phase::Showing);
  // A keyboard that is still sliding in does not count as shown.
  EXPECT_FALSE(device_->keyboardShown());

  // Half of the 0.25 s animation: nothing more may be posted yet. The second half lands exactly on
  // its end, which must be enough to finish it.
  device_->advance(0.125);
  EXPECT_EQ(recorder_->names(), (Names{kWillShow}));
  device_->advance(0.125);
  ASSERT_EQ(recorder_->names(), (Names{kWillShow, kDidChangeFrame, kDidShow}));

  // The top edge is 844 - 291 = 553. The will-show notification already carries this final frame,
  // not the one where the slide starts.
  const Rect onScreen{0, 844 - 291, 390, 291};
  for (const auto& entry : recorder_->entries()) EXPECT_EQ(entry.endFrame, onScreen) << entry.name;
  EXPECT_DOUBLE_EQ(recorder_->entries()[0].time, 0.0);
  EXPECT_DOUBLE_EQ(recorder_->entries()[2].time, 0.25);
  EXPECT_TRUE(device_->keyboardShown());
  EXPECT_EQ(device_->keyboardHeight(), 291);
  EXPECT_EQ(device_->focusedInput(), field_.get());
}

TEST_F(SoftKeyboardTest, HideIsDecidedAtTheNextTurnThenPostsBelowTheScreen) {
  withoutSuggestions(*field_);
  focusAndSettle(*field_);

  field_->resignFirstResponder();
  EXPECT_EQ(log_.events, (Names{"field end"}));
  // Advancing by zero runs the work already due without moving the clock. The hide waits for this
  // turn so that another input can take the focus first.
  device_->advance(0);
  EXPECT_EQ(log_.events, (Names{"field end", kWillHide}));
  device_->advance(0.125);
  EXPECT_EQ(recorder_->names(), (Names{kWillHide}));
  device_->advance(0.125);
  ASSERT_EQ(recorder_->names(), (Names{kWillHide, kDidChangeFrame, kDidHide}));

  // The frame keeps its height and moves down until its top edge meets the bottom of the screen.
  const Rect belowScreen{0, 844, 390, 291};
  for (const auto& entry : recorder_->entries()) {
    EXPECT_EQ(entry.endFrame, belowScreen) << entry.name;
  }
  EXPECT_EQ(device_->keyboard().phase(), SoftKeyboard::Phase::Hidden);
  EXPECT_EQ(device_->keyboardHeight(), 0);
  EXPECT_EQ(device_->focusedInput(), nullptr);
}

TEST_F(SoftKeyboardTest, FocusMovingToAnotherInputKeepsTheKeyboardUp) {
  focusAndSettle(*field_);
  view_->becomeFirstResponder();
  device_->advance(1.0);
  // Both inputs have the same traits, so the keyboard has neither a hide nor a new frame to
  // announce.
  EXPECT_EQ(log_.events, (Names{"field end", "view begin"}));

  // The same holds when the focus goes and comes back within one main-queue turn.
  log_.clear();
  // No input has the focus between these two calls. A hide posted straight from the resignation
  // would show up in the log.
  view_->resignFirstResponder();
  field_->becomeFirstResponder();
  device_->advance(1.0);
  EXPECT_EQ(log_.events, (Names{"view end", "field begin"}));
  EXPECT_TRUE(device_->keyboardShown());
  EXPECT_EQ(device_->focusedInput(), field_.get());
}

TEST_F(SoftKeyboardTest, FocusMovingToAnInputWithOtherTraitsChangesTheFrame) {
  focusAndSettle(*field_);
  withoutSuggestions(*view_);
  view_->becomeFirstResponder();
  device_->advance(0.25);
  // The keyboard stays up and only shrinks, from 336 to 291, so no show or hide goes with the
  // frame change.
  ASSERT_EQ(recorder_->names(), (Names{kDidChangeFrame}));
  EXPECT_EQ(recorder_->entries()[0].endFrame, (Rect{0, 844 - 291, 390, 291}));
}

// An input's traits before and after a reload, with the keyboard height that each pair must give
// on the phone.
struct TraitChange {
  std::int64_t autocorrectionBefore;
  bool secureBefore;
  std::int64_t autocorrectionAfter;
  bool secureAfter;
  double heightBefore;
  double heightAfter;
};

class SoftKeyboardTraitTest : public SoftKeyboardTest,
                              public ::testing::WithParamInterface<TraitChange> {};

TEST_P(SoftKeyboardTraitTest, ReloadedTraitsPostTheNewFrame) {
  const TraitChange& c = GetParam();
  field_->setAutocorrectionType(c.autocorrectionBefore);
  field_->setSecureTextEntry(c.secureBefore);
  focusAndSettle(*field_);
  EXPECT_EQ(device_->keyboardHeight(), c.heightBefore);

  // Setting the traits alone must post nothing, even after a full second; only the reload below
  // hands them to the keyboard.
  field_->setAutocorrectionType(c.autocorrectionAfter);
  field_->setSecureTextEntry(c.secureAfter);
  device_->advance(1.0);
  EXPECT_TRUE(recorder_->names().empty()) << "traits reach the keyboard only when reloaded";

  field_->reloadInputViews();
  device_->advance(1.0);
  // Going from Yes to Default keeps the height at 336, and a reload that leaves the frame as it
  // was must stay silent.
  if (c.heightAfter == c.heightBefore) {
    EXPECT_TRUE(recorder_->names().empty());
  } else {
    ASSERT_EQ(recorder_->names(), (Names{kDidChangeFrame}));
    EXPECT_EQ(recorder_->entries()[0].endFrame, (Rect{0, 844 - c.heightAfter, 390, c.heightAfter}));
  }
  EXPECT_EQ(device_->keyboardHeight(), c.heightAfter);
  EXPECT_TRUE(device_->keyboardShown());
}

INSTANTIATE_TEST_SUITE_P(
    Phone, SoftKeyboardTraitTest,
    ::testing::Values(TraitChange{TextAutocorrectionType::No, false, TextAutocorrectionType::Yes,
                                  false, 291, 336},
                      TraitChange{TextAutocorrectionType::Yes, false, TextAutocorrectionType::No,
                                  false, 336, 291},
                      // The platform's default autocorrection is on.
                      TraitChange{TextAutocorrectionType::Default, false,
                                  TextAutocorrectionType::No, false, 336, 291},
                      // Secure entry never shows suggestions.
                      TraitChange{TextAutocorrectionType::Yes, false, TextAutocorrectionType::Yes,
                                  true, 336, 291},
                      TraitChange{TextAutocorrectionType::Yes, true, TextAutocorrectionType::Yes,
                                  false, 291, 336},
                      TraitChange{TextAutocorrectionType::Yes, false,
                                  TextAutocorrectionType::Default, false, 336, 336}));

// Will-show has already gone out with a height of 291 when the reload comes, so only the
// notifications at the end of the slide can carry 336. The reload posts no extra frame change.
TEST_F(SoftKeyboardTest, TraitsReloadedWhileSlidingInReachTheDidShowFrame) {
  withoutSuggestions(*field_);
  field_->becomeFirstResponder();
  field_->setAutocorrectionType(TextAutocorrectionType::Yes);
  field_->reloadInputViews();
  device_->advance(0.25);
  ASSERT_EQ(recorder_->names(), (Names{kWillShow, kDidChangeFrame, kDidShow}));
  EXPECT_EQ(recorder_->entries()[0].endFrame.height, 291);
  EXPECT_EQ(recorder_->entries()[2].endFrame, (Rect{0, 844 - 336, 390, 336}));
}

// The slide-in is cut short at 0.1 s: its did-show must never arrive, even though the clock runs
// well past 0.25 s, and the hide ends with its own pair.
TEST_F(SoftKeyboardTest, FocusLostWhileSlidingInTurnsIntoAHide) {
  field_->becomeFirstResponder();
  device_->advance(0.1);
  field_->resignFirstResponder();
  device_->advance(1.0);
  EXPECT_EQ(recorder_->names(), (Names{kWillShow, kWillHide, kDidChangeFrame, kDidHide}));
  EXPECT_DOUBLE_EQ(recorder_->entries()[1].time, 0.1);
  EXPECT_EQ(device_->keyboard().phase(), SoftKeyboard::Phase::Hidden);
}

TEST_F(SoftKeyboardTest, FocusTakenWhileSlidingOutBringsItBack) {
  focusAndSettle(*field_);
  field_->resignFirstResponder();
  device_->advance(0.1);
  view_->becomeFirstResponder();
  device_->advance(1.0);
  EXPECT_EQ(recorder_->names(), (Names{kWillHide, kWillShow, kDidChangeFrame, kDidShow}));
  // Settling leaves the clock at 1.0, the focus returns at 1.1, and 0.25 s more gives 1.35. The
  // time already spent hiding is not taken off the new slide.
  EXPECT_DOUBLE_EQ(recorder_->entries()[3].time, 1.35)
      << "0.1 s into the hide, plus a full slide-in";
  EXPECT_TRUE(device_->keyboardShown());
  EXPECT_EQ(recorder_->entries()[3].endFrame, (Rect{0, 844 - 336, 390, 336}));
}

// Goes through focus, a trait reload, a focus move and a focus loss, since each of these can post
// something when no hardware keyboard is attached.
TEST_F(SoftKeyboardTest, HardwareKeyboardKeepsTheSoftKeyboardAway) {
  device_->setHardwareKeyboard(true);
  field_->becomeFirstResponder();
  field_->setAutocorrectionType(TextAutocorrectionType::No);
  field_->reloadInputViews();
  view_->becomeFirstResponder();
  view_->resignFirstResponder();
  device_->advance(1.0);
  EXPECT_TRUE(recorder_->names().empty());
  EXPECT_EQ(device_->keyboard().phase(), SoftKeyboard::Phase::Hidden);
  EXPECT_EQ(device_->keyboardHeight(), 0);
}

TEST_F(SoftKeyboardTest, AttachingHidesAndDetachingBringsBackTheKeyboard) {
  focusAndSettle(*field_);
  device_->setHardwareKeyboard(true);
  device_->advance(1.0);
  EXPECT_EQ(recorder_->names(), (Names{kWillHide, kDidChangeFrame, kDidHide}));
  EXPECT_TRUE(field_->isFirstResponder()) << "the input keeps the focus";

  // Only the recorder is cleared; the field still has the focus from before, and that is what
  // brings the keyboard back.
  recorder_->clear();
  device_->setHardwareKeyboard(false);
  device_->advance(1.0);
  EXPECT_EQ(recorder_->names(), (Names{kWillShow, kDidChangeFrame, kDidShow}));
  EXPECT_TRUE(device_->keyboardShown());
}

TEST_F(SoftKeyboardTest, DetachingWithNothingFocusedPostsNothing) {
  device_->setHardwareKeyboard(true);
  device_->setHardwareKeyboard(false);
  device_->advance(1.0);
  EXPECT_TRUE(recorder_->names().empty());
}

TEST_F(SoftKeyboardTest, AProfileWithAHardwareKeyboardStartsWithItAttached) {
  auto profile = platform::sim::DeviceProfile::phone();
  profile.hardwareKeyboard = true;
  // SetUp has already started a phone. TearDown unhooks its views and its keyboard observer while
  // that Environment is still current; `start()` then builds everything anew.
  TearDown();
  start(profile);
  field_->becomeFirstResponder();
  device_->advance(1.0);
  EXPECT_TRUE(recorder_->names().empty());
  EXPECT_TRUE(device_->keyboard().hardwareKeyboardAttached());
}

TEST_F(SoftKeyboardTest, TabletKeyboardSpansItsScreen) {
  TearDown();
  start(platform::sim::DeviceProfile::tablet());
  focusAndSettle(*field_);
  // The tablet's screen is 820 by 1180, so the top edge is at 812. Secure entry drops the
  // suggestions, and with them 55 of the height, which moves the edge down to 867.
  EXPECT_EQ(device_->keyboard().endFrame(), (Rect{0, 1180 - 368, 820, 368}));
  field_->setSecureTextEntry(true);
  field_->reloadInputViews();
  device_->advance(1.0);
  EXPECT_EQ(device_->keyboard().endFrame(), (Rect{0, 1180 - 313, 820, 313}));
}

TEST_F(SoftKeyboardTest, AnimationTimeComesFromTheProfile) {
  auto profile = platform::sim::DeviceProfile::phone();
  profile.animationSeconds = 0.5;
  TearDown();
  start(profile);
  field_->becomeFirstResponder();
  // Beyond the phone's usual 0.25 s but short of 0.5 s, so a fixed animation time would fail here.
  device_->advance(0.375);
  EXPECT_EQ(recorder_->names(), (Names{kWillShow}));
  device_->advance(0.125);
  EXPECT_EQ(recorder_->names(), (Names{kWillShow, kDidChangeFrame, kDidShow}));
}

}  // namespace
}  // namespace sim_test
