// The on-screen keyboard's height from the toplevel's configured heights while text input is
// enabled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/wayland/KeyboardHeight.h"

namespace {

using platform::wayland::KeyboardHeight;

struct Step {
  std::string what;
  enum { Configure, Enable, Disable } kind;
  // Ignored for Enable and Disable, whose rows put 0 here.
  double height;      // for Configure
  double keyboard;    // expected afterwards
  double fullHeight;  // expected afterwards
};

void play(const std::vector<Step>& steps) {
  // One tracker lives through all steps, so a row's expectations depend on the rows before it.
  KeyboardHeight tracker;
  for (const Step& step : steps) {
    if (step.kind == Step::Configure) tracker.configured(720, step.height);
    if (step.kind == Step::Enable) tracker.textInputEnabled(true);
    if (step.kind == Step::Disable) tracker.textInputEnabled(false);
    EXPECT_EQ(tracker.keyboardHeight(), step.keyboard) << step.what;
    EXPECT_EQ(tracker.fullHeight(), step.fullHeight) << step.what;
  }
}

// The keyboard is the full height less the configured one: 1440 - 1210 = 230, then 1440 - 1100 =
// 340. Disabling makes the last configured height, 1100, the full one until the next configure.
TEST(KeyboardHeightTest, TheRoomTakenWhileEnabledIsTheKeyboard) {
  play({{"first configure", Step::Configure, 1440, 0, 1440},
        {"enabled: nothing taken yet", Step::Enable, 0, 0, 1440},
        {"the keyboard's exclusive zone", Step::Configure, 1210, 230, 1440},
        {"a taller layout", Step::Configure, 1100, 340, 1440},
        {"disabled: gone at once", Step::Disable, 0, 0, 1100 /* not grown back yet */},
        {"the room comes back", Step::Configure, 1440, 0, 1440}});
}

// While disabled, 800 simply replaces 1440 as the full height, so 570 later means 230. Growing to
// 900 while enabled raises the full height instead of giving -100.
TEST(KeyboardHeightTest, ResizesWithoutTextInputMoveTheFullHeight) {
  play({{"first configure", Step::Configure, 1440, 0, 1440},
        {"the window shrinks while no field is edited", Step::Configure, 800, 0, 800},
        {"enabled", Step::Enable, 0, 0, 800},
        {"the keyboard takes 230", Step::Configure, 570, 230, 800},
        {"a taller window than before, while enabled: no keyboard", Step::Configure, 900, 0, 900}});
}

TEST(KeyboardHeightTest, ZeroAndBadSizesKeepTheSize) {
  KeyboardHeight tracker;
  tracker.configured(720, 1440);
  // Enabled first, because a height of 0 taken at face value would then show up as a keyboard of
  // 1440.
  tracker.textInputEnabled(true);
  tracker.configured(0, 0);
  tracker.configured(-5, -1);
  tracker.configured(std::nan(""), std::nan(""));
  EXPECT_EQ(tracker.width(), 720);
  EXPECT_EQ(tracker.height(), 1440);
  EXPECT_EQ(tracker.keyboardHeight(), 0);
}

}  // namespace
