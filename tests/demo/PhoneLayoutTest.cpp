#include "demo/PhoneLayout.h"

#include <gtest/gtest.h>

#include "demo/TerminalText.h"

namespace nkb::demo {
namespace {

TEST(DemoPhoneLayout, TheKeyboardTakesItsShareOfTheScreenRows) {
  struct Case {
    std::uint64_t pixels;
    double nativeScale;
    int screenRows;
    int keyboardRows;
  } cases[] = {
      {0, 3, 40, 0},      // no keyboard
      {873, 3, 40, 14},   // 291 of 844 points: 13.8 rows
      {1008, 3, 40, 16},  // 336 points with the suggestion bar
      {873, 3, 2, 1},     // at least one row while it is up
      {9000, 3, 40, 40},  // never more than the screen
      {873, 0, 40, 0},    // no usable scale
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyboardRows(c.pixels, c.nativeScale, 844, c.screenRows), c.keyboardRows)
        << c.pixels << " px in " << c.screenRows << " rows";
  }
}

TEST(DemoPhoneLayout, TheFocusedFieldStaysAboveTheKeyboard) {
  EXPECT_EQ(firstVisibleRow(-1, 5), 0);
  EXPECT_EQ(firstVisibleRow(3, 5), 0);
  EXPECT_EQ(firstVisibleRow(4, 5), 0);
  EXPECT_EQ(firstVisibleRow(7, 5), 3);
  EXPECT_EQ(firstVisibleRow(7, 0), 0);
}

TEST(DemoTerminalText, PositionsCountUtf16UnitsAndCellsCountCodePoints) {
  const std::string text = "a🎉b";  // 3 code points, 4 UTF-16 units
  EXPECT_EQ(codePoints(text), (std::vector<std::string>{"a", "🎉", "b"}));
  EXPECT_EQ(codePointsBefore(text, 1), 1);
  EXPECT_EQ(codePointsBefore(text, 3), 2);
  EXPECT_EQ(codePointsBefore(text, 4), 3);
  EXPECT_EQ(codePointsBefore(text, 99), 3);
  EXPECT_EQ(codePointsBefore(text, -1), 0);
  EXPECT_EQ(codePoints("x\xff"), (std::vector<std::string>{"x", "\xEF\xBF\xBD"}));
  EXPECT_EQ(utf8Of(U'é'), "é");
  EXPECT_EQ(utf8Of(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace nkb::demo
