/*
 * Holds the module's UTF-8 and UTF-16 conversions against ICU's, with ICU as the reference for
 * valid and broken input alike. Random texts are drawn by randomText from a list of awkward units,
 * converted by both sides and compared, with the bytes in hex when they differ. Fixed cases then
 * spell out the outcomes that matter: how many replacement characters an ill-formed sequence
 * gives, what becomes of lone surrogates and NUL, and that repair leaves good text alone.
 */
#include "keyboard/text/Utf.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

// ICU's own conversions, which the module must match without linking them.
std::u16string icuUtf16(std::string_view utf8) {
  // A UTF-8 sequence never yields more UTF-16 units than it has bytes, replacements included, so
  // this size suffices. ICU reports an exactly filled buffer with a warning, which U_SUCCESS
  // accepts.
  std::u16string out(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string icuUtf8(std::u16string_view text) {
  // Three bytes per unit is the worst case: a unit of the basic plane, or U+FFFD for a lone
  // surrogate, takes up to three, while a surrogate pair takes four for two units.
  std::string out(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

bool icuFindsUtf8WellFormed(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Without a substitution character ICU fails at the first ill-formed sequence. The buffer cannot
  // be too small, so a failure here means bad bytes.
  u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(),
                static_cast<int32_t>(bytes.size()), &status);
  return U_SUCCESS(status);
}

std::string hex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string out;
  // Reading the bytes as unsigned keeps b >> 4 within 0 to 15; a negative char would index outside
  // the digits.
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Texts made of ASCII runs (long enough for the block copies) around units or bytes picked from
// the ones where encodings go wrong.
template <class Text>
Text randomText(std::mt19937& random, const std::vector<typename Text::value_type>& tricky) {
  Text text;
  const int pieces = static_cast<int>(random() % 6);
  for (int piece = 0; piece < pieces; ++piece) {
    // Each of up to five pieces repeats one letter 0 to 39 times, then adds up to three tricky
    // units. Neighbouring tricky units may form a valid sequence by chance, which is wanted too.
    text.append(random() % 40, static_cast<typename Text::value_type>('a' + random() % 26));
    const int count = static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) text.push_back(tricky[random() % tricky.size()]);
  }
  return text;
}

TEST(Utf, Utf8ToUtf16MatchesIcuOnIllFormedInput) {
  // Lead bytes and the edges of the continuation ranges: for example, \x9F may follow \xED but
  // \xA0 may not, and \x90 may follow \xF0 but not \xF4.
  const std::vector<char> tricky = {'\0',   'z',    '\x7F', '\x80', '\x8F', '\x90', '\x9F', '\xA0',
                                    '\xBF', '\xC0', '\xC1', '\xC2', '\xDF', '\xE0', '\xE1', '\xED',
                                    '\xEF', '\xF0', '\xF1', '\xF4', '\xF5', '\xF8', '\xFE', '\xFF'};
  std::mt19937 random(8);
  for (int round = 0; round < 20000; ++round) {
    const std::string bytes = randomText<std::string>(random, tricky);
    ASSERT_EQ(nkb::utf16FromUtf8(bytes), icuUtf16(bytes)) << hex(bytes);
    ASSERT_EQ(nkb::isWellFormedUtf8(bytes), icuFindsUtf8WellFormed(bytes)) << hex(bytes);
    // Repairing the bytes gives the text that a trip through UTF-16 gives.
    ASSERT_EQ(nkb::wellFormedUtf8(bytes), icuUtf8(icuUtf16(bytes))) << hex(bytes);
  }
}

TEST(Utf, Utf16ToUtf8MatchesIcuOnLoneSurrogates) {
  // The values on both sides of each change in encoded length (0x7F and 0x80, 0x7FF and 0x800) and
  // the ends of both surrogate ranges. A draw of 0xD800 followed by 0xDC00 is a valid pair.
  const std::vector<char16_t> tricky = {u'\0',    u'z',   u'\x7F', u'\x80', u'\x7FF',
                                        u'\x800', 0xD7FF, 0xD800,  0xDBFF,  0xDC00,
                                        0xDFFF,   0xE000, 0xFFFD,  0xFFFF};
  std::mt19937 random(16);
  for (int round = 0; round < 20000; ++round) {
    const std::u16string text = randomText<std::u16string>(random, tricky);
    const std::string utf8 = nkb::utf8FromUtf16(text);
    ASSERT_EQ(utf8, icuUtf8(text)) << hex(utf8);
    // Whoever sizes a buffer by maxUtf8Length relies on this bound for lone surrogates too.
    ASSERT_LE(utf8.size(), nkb::maxUtf8Length(text.size()));
  }
}

struct Utf8Case {
  std::string utf8;
  std::u16string utf16;
};

// The count of replacements is the point. \xE2\x82 could begin a valid sequence, so it becomes one
// U+FFFD; \xF4 cannot be followed by \x90, so each of those four bytes gets its own.
TEST(Utf, DecodesEachIllFormedSequenceAsOneReplacement) {
  const std::vector<Utf8Case> cases = {
      {"a\0b"s, u"a\0b"s},  // NUL is a character like any other
      {"\xC3\xA9\xF0\x9F\x98\x80", u"\u00E9\U0001F600"},
      {"ab\xE2\x82", u"ab\uFFFD"},                        // a truncated sequence
      {"\xE2\x82z", u"\uFFFDz"},                          // cut short by an ASCII byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // an overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nkb::utf16FromUtf8(c.utf8), c.utf16) << hex(c.utf8);
  }
}

TEST(Utf, EncodesLoneSurrogatesAsReplacementsAndKeepsNul) {
  EXPECT_EQ(nkb::utf8FromUtf16(u"a\0b"s), "a\0b"s);
  EXPECT_EQ(nkb::utf8FromUtf16(u"x\xD800y"), "x\xEF\xBF\xBDy");
  EXPECT_EQ(nkb::utf8FromUtf16(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(nkb::utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(nkb::utf8FromUtf16(u""), "");
}

TEST(Utf, NonAsciiAnywhereInALongAsciiRun) {
  // ASCII is copied in blocks of sixteen; a non-ASCII unit at any offset must end the block.
  for (std::size_t at = 0; at < 40; ++at) {
    // U+0080 and U+00FF have a zero high byte and U+0100 a zero low byte, so an ASCII test that
    // looks at half a unit misses one of them. Forty units make two full blocks and a tail of
    // eight.
    for (char16_t unit : {u'\u0080', u'\u00ff', u'\u0100', u'\uffff'}) {
      std::u16string text(40, u'a');
      text[at] = unit;
      const std::string utf8 = nkb::utf8FromUtf16(text);
      EXPECT_EQ(utf8, icuUtf8(text)) << at;
      EXPECT_EQ(nkb::utf16FromUtf8(utf8), text) << at;
    }
  }
}

TEST(Utf, RepairKeepsWellFormedTextAsItIs) {
  // The text already holds a genuine U+FFFD (\xEF\xBF\xBD), which must not count as a sign of
  // damage.
  const std::string text = "{\"a\":\"\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD\"}";
  EXPECT_TRUE(nkb::isWellFormedUtf8(text));
  EXPECT_EQ(nkb::wellFormedUtf8(text), text);
  EXPECT_FALSE(nkb::isWellFormedUtf8("{\"a\":\"\xFF\"}"));
  EXPECT_EQ(nkb::wellFormedUtf8("{\"a\":\"\xFF\"}"), "{\"a\":\"\xEF\xBF\xBD\"}");
}

}  // namespace
