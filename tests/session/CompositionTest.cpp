// Where a composition's committed text lies once the marked range is gone, and where the caret
// goes when the bridge changes the text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "keyboard/session/Caret.h"
#include "keyboard/session/Composition.h"

namespace nkb {
namespace {

TEST(Composition, CommittedTextFollowsTheLastChange) {
  struct Row {
    std::string what;
    Composition composition;
    std::int64_t textLengthNow;
    std::int64_t location;
    std::int64_t length;
  };
  // Each composition gives the marked location, the marked length and the text length at its last
  // change. The committed length is the marked length plus the growth since then, but at least 0:
  // 3 + (11 - 10) = 4, while 3 + (5 - 10) = -2 becomes 0. With only 4 units left, location 8 is
  // pulled back to 4.
  const std::vector<Row> rows = {
      {"committed as it stands", {2, 3, 10}, 10, 2, 3},
      {"committed with one unit more", {2, 3, 10}, 11, 2, 4},
      {"the marked text emptied", {2, 3, 10}, 7, 2, 0},
      {"more removed than was marked", {2, 3, 10}, 5, 2, 0},
      {"the text shrunk before the marked range", {8, 2, 10}, 4, 4, 0},
      {"a marked range past the end", {12, 3, 15}, 15, 12, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto committed = row.composition.committedIn(row.textLengthNow);
    EXPECT_EQ(committed.location, row.location);
    EXPECT_EQ(committed.length, row.length);
    EXPECT_LE(committed.location + committed.length, row.textLengthNow);
  }
}

TEST(Caret, AValidatorHearsASelectionStartOnlyForASelection) {
  EXPECT_EQ(validatorSelectionStart(3, 3), -1);
  EXPECT_EQ(validatorSelectionStart(3, 5), 3);
  EXPECT_EQ(validatorSelectionStart(5, 3), -1);  // a reversed selection is no selection
}

TEST(Caret, MovesByTheGrowthAndWraps) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(caretAfterGrowth(4, 2), 6);
  EXPECT_EQ(caretAfterGrowth(4, -3), 1);
  // Signed 32-bit addition would overflow here, which is undefined behaviour, so the wrap to the
  // minimum has to be made on purpose.
  EXPECT_EQ(caretAfterGrowth(kMax, 1), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace nkb
