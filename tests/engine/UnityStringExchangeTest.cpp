#include "keyboard/engine/UnityStringExchange.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct FreeDeleter {
  void operator()(char* buffer) const { std::free(buffer); }
};
using Buffer = std::unique_ptr<char, FreeDeleter>;

TEST(UnityStringExchange, FromUnityStringDecodesUtf8AndTreatsNullAsEmpty) {
  EXPECT_EQ(nkb::fromUnityString(nullptr), u"");
  EXPECT_EQ(nkb::fromUnityString(""), u"");
  EXPECT_EQ(nkb::fromUnityString("abc"), u"abc");
  EXPECT_EQ(nkb::fromUnityString("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"),
            u"\u00e9t\u00e9 \U0001F600");
}

TEST(UnityStringExchange, FromUnityStringReplacesInvalidBytesInsteadOfDroppingTheText) {
  // A stray continuation byte, a truncated sequence, an overlong form and an encoded surrogate.
  EXPECT_EQ(nkb::fromUnityString("a\x80z"), u"a\uFFFDz");
  EXPECT_EQ(nkb::fromUnityString("ab\xE2\x82"), u"ab\uFFFD");
  EXPECT_EQ(nkb::fromUnityString("\xC0\xAFx").back(), u'x');
  EXPECT_EQ(nkb::fromUnityString("\xED\xA0\x80!").back(), u'!');
  EXPECT_EQ(nkb::fromUnityString("\xFF\xFE"), u"\uFFFD\uFFFD");
}

TEST(UnityStringExchange, ToUnityStringMakesAFreshNulTerminatedCopy) {
  Buffer empty(nkb::toUnityString(u""));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty.get()[0], '\0');

  Buffer first(nkb::toUnityString(u"\u00e9\U0001F600"));
  Buffer second(nkb::toUnityString(u"\u00e9\U0001F600"));
  EXPECT_STREQ(first.get(), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_STREQ(second.get(), first.get());
  EXPECT_NE(first.get(), second.get());
}

TEST(UnityStringExchange, ToUnityStringCutsAtNulAndReplacesLoneSurrogates) {
  Buffer cut(nkb::toUnityString(std::u16string(u"ab\0cd", 5)));
  EXPECT_STREQ(cut.get(), "ab");
  Buffer lone(nkb::toUnityString(u"x\xD800y"));
  EXPECT_STREQ(lone.get(), "x\xEF\xBF\xBDy");
}

// A text in two pieces converts as the text they make, split anywhere: inside a surrogate pair,
// beside a lone surrogate, before a NUL, or with an empty piece.
TEST(UnityStringExchange, TwoPiecesConvertAsTheirText) {
  const std::u16string text(
      u"a\U0001F600\u00e9\xD800"
      u"b\xDC00"
      u"c\U0001F44D\0d",
      12);
  for (std::size_t split = 0; split <= text.size(); ++split) {
    const std::u16string_view whole = text;
    Buffer joined(nkb::toUnityString(whole.substr(0, split), whole.substr(split)));
    Buffer expected(nkb::toUnityString(text));
    ASSERT_NE(joined, nullptr);
    EXPECT_STREQ(joined.get(), expected.get()) << split;
  }
}

TEST(UnityStringExchange, NonAsciiAnywhereInALongAsciiRun) {
  // The ASCII prefix is copied in blocks; a non-ASCII unit at any offset must end the block path.
  for (std::size_t at = 0; at < 40; ++at) {
    for (char16_t unit : {u'\u0080', u'\u00ff', u'\u0100', u'\uffff'}) {
      std::u16string text(40, u'a');
      text[at] = unit;
      Buffer utf8(nkb::toUnityString(text));
      EXPECT_EQ(nkb::fromUnityString(utf8.get()), text) << at;
    }
  }
  Buffer cut(nkb::toUnityString(std::u16string(20, u'x') + u'\0' + std::u16string(20, u'y')));
  EXPECT_EQ(std::strlen(cut.get()), 20u);
}

TEST(UnityStringExchange, RoundTripOfAllBasicPlaneCharacters) {
  std::u16string text;
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c < 0xD800 || c > 0xDFFF) text.push_back(static_cast<char16_t>(c));
  }
  Buffer utf8(nkb::toUnityString(text));
  EXPECT_EQ(nkb::fromUnityString(utf8.get()), text);
}

}  // namespace
