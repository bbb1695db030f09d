#include "keyboard/text/CodeUnits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "keyboard/text/StringExtensions.h"

namespace {

TEST(CodeUnits, ClampTakesTheMaximumWhenBoundsAreCrossed) {
  EXPECT_EQ(nkb::clamp(5, 0, 3), 3);
  EXPECT_EQ(nkb::clamp(-2, 0, 3), 0);
  EXPECT_EQ(nkb::clamp(2, 0, 3), 2);
  EXPECT_EQ(nkb::clamp(5, 4, 2), 2);
  EXPECT_EQ(nkb::clamp(INT64_MIN, INT64_MIN + 1, INT64_MAX), INT64_MIN + 1);
}

TEST(CodeUnits, Searches) {
  const std::u16string text = u"a.b.";
  EXPECT_EQ(nkb::indexOf(u'.', text.data(), 4), 1);
  EXPECT_EQ(nkb::lastIndexOf(u'.', text.data(), 4), 3);
  EXPECT_EQ(nkb::countOccurences(u'.', text.data(), 4), 2);
  EXPECT_TRUE(nkb::contains(u'b', text.data(), 4));
  EXPECT_FALSE(nkb::contains(u'x', text.data(), 4));
  // Only the given length is read.
  EXPECT_EQ(nkb::lastIndexOf(u'.', text.data(), 3), 1);
  for (std::int32_t length : {0, -1, INT32_MIN}) {
    EXPECT_FALSE(nkb::contains(u'.', text.data(), length));
    EXPECT_EQ(nkb::indexOf(u'.', text.data(), length), -1);
    EXPECT_EQ(nkb::lastIndexOf(u'.', text.data(), length), -1);
    EXPECT_EQ(nkb::countOccurences(u'.', text.data(), length), 0);
  }
  EXPECT_EQ(nkb::indexOf(u'.', nullptr, 0), -1);
}

TEST(StringExtensions, StringHelpers) {
  const std::u16string emailSpecials = u"!#$%&'*+-/=?^_`{|}~";
  EXPECT_EQ(nkb::indexOf(emailSpecials, u'\''), 5);
  EXPECT_EQ(nkb::indexOf(emailSpecials, u'a'), -1);
  EXPECT_EQ(nkb::lastIndexOf(u"a.b.", u'.'), 3);
  EXPECT_EQ(nkb::countOccurences(u"a.b.", u'.'), 2);
  EXPECT_EQ(nkb::charAt(u"a.b.", 2), u'b');
  EXPECT_EQ(nkb::indexOf(u"", u'a'), -1);
}

TEST(StringExtensions, SameCodeUnits) {
  EXPECT_TRUE(nkb::sameCodeUnits(u"", u""));
  EXPECT_TRUE(nkb::sameCodeUnits(u"ab\u00e9", u"ab\u00e9"));
  EXPECT_FALSE(nkb::sameCodeUnits(u"ab", u"abc"));
  EXPECT_FALSE(nkb::sameCodeUnits(u"abd", u"abc"));
  EXPECT_FALSE(nkb::sameCodeUnits(std::u16string(u"a\0b", 3), u"a"));
}

}  // namespace
