/*
 * Checks the small code-unit helpers at their edges: crossed bounds, missing units, empty views,
 * zero or negative lengths and embedded NULs. The tests share no state, so each stands alone.
 */
#include "keyboard/text/CodeUnits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(CodeUnits, ClampTakesTheMaximumWhenBoundsAreCrossed) {
  EXPECT_EQ(nkb::clamp(5, 0, 3), 3);
  EXPECT_EQ(nkb::clamp(-2, 0, 3), 0);
  EXPECT_EQ(nkb::clamp(2, 0, 3), 2);
  EXPECT_EQ(nkb::clamp(5, 4, 2), 2);
  // The bounds lie at the ends of the 64-bit range, so a clamp that subtracted them would
  // overflow.
  EXPECT_EQ(nkb::clamp(INT64_MIN, INT64_MIN + 1, INT64_MAX), INT64_MIN + 1);
}

TEST(CodeUnits, Searches) {
  const std::u16string emailSpecials = u"!#$%&'*+-/=?^_`{|}~";
  EXPECT_EQ(nkb::indexOf(emailSpecials, u'\''), 5);
  EXPECT_EQ(nkb::indexOf(emailSpecials, u'a'), -1);
  const std::u16string text = u"a.b.";
  EXPECT_EQ(nkb::indexOf(text, u'.'), 1);
  EXPECT_EQ(nkb::lastIndexOf(text, u'.'), 3);
  EXPECT_EQ(nkb::countOccurences(text, u'.'), 2);
  EXPECT_TRUE(nkb::contains(text, u'b'));
  EXPECT_FALSE(nkb::contains(text, u'x'));
  EXPECT_EQ(nkb::indexOf(u"", u'a'), -1);
  EXPECT_EQ(nkb::lastIndexOf(u"", u'a'), -1);
}

TEST(CodeUnits, ABufferIsReadOnlyToItsLength) {
  const std::u16string text = u"a.b.";
  // The view covers only "a.b", so the full stop at index 3 is out of reach and the one at 1 is
  // last.
  EXPECT_EQ(nkb::lastIndexOf(nkb::codeUnits(text.data(), 3), u'.'), 1);
  for (std::int32_t length : {0, -1, INT32_MIN}) {
    EXPECT_TRUE(nkb::codeUnits(text.data(), length).empty());
  }
  EXPECT_TRUE(nkb::codeUnits(nullptr, 0).empty());
}

TEST(CodeUnits, SameCodeUnits) {
  EXPECT_TRUE(nkb::sameCodeUnits(u"", u""));
  EXPECT_TRUE(nkb::sameCodeUnits(u"ab\u00e9", u"ab\u00e9"));
  EXPECT_FALSE(nkb::sameCodeUnits(u"ab", u"abc"));
  EXPECT_FALSE(nkb::sameCodeUnits(u"abd", u"abc"));
  // A comparison that stopped at the NUL would call these equal.
  EXPECT_FALSE(nkb::sameCodeUnits(std::u16string(u"a\0b", 3), u"a"));
}

}  // namespace
