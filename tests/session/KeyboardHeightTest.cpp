// The keyboard height's verdicts: what a frame records and what the engine hears in each state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/session/KeyboardHeight.h"
#include "tests/session/PrintKeyboardState.h"

namespace nkb {
namespace {

// The fraction is dropped, not rounded, so 291.9 gives 291.
TEST(KeyboardHeight, AFrameRecordsATruncatedHeightNeverBelowZero) {
  EXPECT_EQ(recordedKeyboardHeight(291.9), 291u);
  EXPECT_EQ(recordedKeyboardHeight(-40), 0u);
  // NaN fails every ordered comparison, so a clamp written for negative heights can let it
  // through; it must end at 0 too, which reads as not visible below.
  EXPECT_EQ(recordedKeyboardHeight(std::nan("")), 0u);
  EXPECT_EQ(recordedKeyboardHeight(1e12),
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
  EXPECT_FALSE(keyboardVisible(0));
  EXPECT_TRUE(keyboardVisible(1));
}

TEST(KeyboardHeight, TheEngineHearsAChangeThatAgreesWithTheState) {
  using enum KeyboardState;
  struct Row {
    std::string what;
    KeyboardState state;
    std::uint64_t current;
    std::uint64_t reported;
    // No value means the engine hears nothing, which differs from 0, the report that the keyboard
    // has gone.
    std::optional<std::uint64_t> pixels;
  };
  // Only PendingReload lets both a rise and a drop to zero through. Heights are scaled by 3.0, so
  // 250 is heard as 750 pixels.
  const std::vector<Row> rows = {
      {"unchanged", Visible, 300, 300, std::nullopt},
      {"up while showing", PendingShow, 300, 0, 900},
      {"up while visible", Visible, 250, 300, 750},
      {"up while hidden", Hidden, 300, 0, std::nullopt},
      {"up while hiding", PendingHide, 300, 0, std::nullopt},
      {"up while reloading", PendingReload, 300, 0, 900},
      {"gone while hidden", Hidden, 0, 300, 0},
      {"gone while hiding", PendingHide, 0, 300, 0},
      {"gone while reloading", PendingReload, 0, 300, 0},
      {"gone while showing", PendingShow, 0, 300, std::nullopt},
      {"gone while visible", Visible, 0, 300, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(heightToReport(row.state, row.current, row.reported, 3.0), row.pixels);
  }
}

// Near 3 single-precision values lie about 2.4e-7 apart, so 2.99999999 becomes 3 before
// truncation, which would otherwise give 2.
TEST(KeyboardHeight, PixelsAreRoundedToSinglePrecisionThenTruncated) {
  // In double precision this product is just below 3; in single precision it is 3.
  EXPECT_EQ(heightToReport(KeyboardState::Visible, 1, 0, 2.99999999), 3u);
  // A negative product is held at 0.
  EXPECT_EQ(heightToReport(KeyboardState::Visible, 100, 0, -1.0), 0u);
}

}  // namespace
}  // namespace nkb
