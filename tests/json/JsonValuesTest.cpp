/*
 * Pins down how loosely typed JSON values turn into integers, booleans and UTF-16 strings, and
 * which texts the parser accepts at all. The conversion tests build their values directly with
 * nlohmann, wrapped in JsonOf, so they can use scalars and broken strings that parseJsonText
 * refuses. The parsing tests go through parseJsonText with the shared test reader and check only
 * whether a value comes back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "keyboard/json/JsonText.h"
#include "keyboard/json/JsonValues.h"
#include "tests/support/JsonDocuments.h"

namespace {

using nkb::test::JsonOf;
using nlohmann::json;

// The value is written as JSON source, so a string case carries its own quotes inside the raw
// literal, and escapes such as \t are decoded by the JSON parser.
struct IntCase {
  const char* valueJson;
  std::int32_t expected;
};

class IntValue : public testing::TestWithParam<IntCase> {};

// Uses json::parse rather than parseJsonText, which accepts objects and arrays only and would
// refuse a bare 7.
TEST_P(IntValue, ReadsLikeThePlatformConversion) {
  const JsonOf value(json::parse(GetParam().valueJson));
  EXPECT_EQ(nkb::intValue(value), GetParam().expected) << GetParam().valueJson;
}

// Fractions are cut toward zero: 2.9 gives 2 and -1.5 gives -1. A string is read as leading
// whitespace, including Unicode spaces, one optional sign, then digits up to the first other
// character: "  -7x" gives -7, "0x1F" stops at the x and gives 0, and "- 5" gives 0 because the
// sign must touch its digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntValue,
    testing::Values(IntCase{"7", 7}, IntCase{"-7", -7}, IntCase{"2.9", 2}, IntCase{"-1.5", -1},
                    IntCase{"0.99", 0}, IntCase{"true", 1}, IntCase{"false", 0},
                    IntCase{R"("12ab")", 12}, IntCase{R"("  -7x")", -7}, IntCase{R"("+5")", 5},
                    IntCase{R"(" \t\n\r 42")", 42}, IntCase{R"("\u00a0\u2003 9")", 9},
                    IntCase{R"("abc")", 0}, IntCase{R"("")", 0}, IntCase{R"("- 5")", 0},
                    IntCase{R"("--5")", 0}, IntCase{R"("3.9")", 3}, IntCase{R"("0x1F")", 0},
                    // Out of range: pinned to the nearest bound, never wrapped.
                    IntCase{"2147483647", INT32_MAX}, IntCase{"2147483648", INT32_MAX},
                    IntCase{"-2147483648", INT32_MIN}, IntCase{"-2147483649", INT32_MIN},
                    IntCase{"18446744073709551615", INT32_MAX}, IntCase{"1e20", INT32_MAX},
                    IntCase{"-1e300", INT32_MIN},
                    IntCase{"123456789012345678901234567890", INT32_MAX},
                    IntCase{R"("99999999999999999999999")", INT32_MAX},
                    IntCase{R"("-2147483649")", INT32_MIN}, IntCase{R"("2147483647")", INT32_MAX},
                    // Not a number, boolean or string: absent.
                    IntCase{"null", 0}, IntCase{"[1]", 0}, IntCase{R"({"a":1})", 0}));

struct BoolCase {
  const char* valueJson;
  bool expected;
};

class BoolValue : public testing::TestWithParam<BoolCase> {};

TEST_P(BoolValue, ReadsLikeThePlatformConversion) {
  const JsonOf value(json::parse(GetParam().valueJson));
  EXPECT_EQ(nkb::boolValue(value), GetParam().expected) << GetParam().valueJson;
}

// Numbers are true when not zero, so 0.5 is true. Strings follow another rule: after whitespace, a
// sign and leading zeros, the next character decides, and t, y (either case) or a digit from 1 to
// 9 means true. Thus "  +007" is true through its 7, while "0.5" is false because a point follows
// the zero.
INSTANTIATE_TEST_SUITE_P(Cases, BoolValue,
                         testing::Values(BoolCase{"true", true}, BoolCase{"false", false},
                                         BoolCase{"2", true}, BoolCase{"-1", true},
                                         BoolCase{"0", false}, BoolCase{"0.0", false},
                                         BoolCase{"0.5", true}, BoolCase{R"("true")", true},
                                         BoolCase{R"("t")", true}, BoolCase{R"("Yes")", true},
                                         BoolCase{R"("y")", true}, BoolCase{R"("TRUE")", true},
                                         BoolCase{R"("no")", false}, BoolCase{R"("false")", false},
                                         BoolCase{R"("0")", false}, BoolCase{R"("00")", false},
                                         BoolCase{R"("  +007")", true}, BoolCase{R"("-1")", true},
                                         BoolCase{R"("0.5")", false}, BoolCase{R"(" \n y")", true},
                                         BoolCase{R"("")", false}, BoolCase{R"("x1")", false},
                                         BoolCase{"null", false}, BoolCase{"[true]", false},
                                         BoolCase{R"({"a":true})", false}));

TEST(ValuesForKeys, AbsentKeysAndNonObjectsGiveDefaults) {
  // Each inner pair starts with a string, so nlohmann builds an object here, not an array of
  // arrays.
  const JsonOf object(json{{"n", 5}, {"b", true}, {"s", "\u00e9t\u00e9"}, {"x", nullptr}});
  EXPECT_EQ(nkb::intValueForKey(object, "n"), 5);
  EXPECT_EQ(nkb::intValueForKey(object, "N"), 0);  // keys are case-sensitive
  EXPECT_EQ(nkb::intValueForKey(object, "x"), 0);
  EXPECT_TRUE(nkb::boolValueForKey(object, "b"));
  EXPECT_FALSE(nkb::boolValueForKey(object, "missing"));
  EXPECT_EQ(nkb::stringValueForKey(object, "s"), std::u16string(u"\u00e9t\u00e9"));
  // Unlike the integer and boolean conversions, a string lookup does not convert: the number 5
  // gives no string.
  EXPECT_FALSE(nkb::stringValueForKey(object, "n").has_value());
  // The string "n" is among these to show that a key is not matched against the text of a bare
  // string.
  for (const json& notObject : {json(5), json::array({1}), json(nullptr), json("n")}) {
    EXPECT_EQ(nkb::intValueForKey(JsonOf(notObject), "n"), 0);
    EXPECT_FALSE(nkb::boolValueForKey(JsonOf(notObject), "b"));
    EXPECT_FALSE(nkb::stringValueForKey(JsonOf(notObject), "s").has_value());
  }
}

TEST(ValuesForKeys, StringsConvertToUtf16WithoutLosingCharacters) {
  const JsonOf object(json{{"s", "a\xF0\x9F\x98\x80z"}});  // U+1F600 between two letters
  // U+1F600 takes two UTF-16 units, a surrogate pair, so the expected string has four units for
  // three characters.
  EXPECT_EQ(nkb::stringValueForKey(object, "s"), std::u16string(u"a\U0001F600z"));
  // Built in code rather than parsed, a string may hold broken UTF-8: it is substituted.
  const JsonOf broken(json{{"s", std::string("a\xFFz")}});
  EXPECT_EQ(nkb::stringValueForKey(broken, "s"), std::u16string(u"a\uFFFDz"));
}

TEST(JsonText, ParsesObjectsAndArraysOnly) {
  EXPECT_TRUE(nkb::parseJsonText("{}", nkb::test::jsonReader()));
  EXPECT_TRUE(nkb::parseJsonText(" [1, {\"a\": \"b\"}] ", nkb::test::jsonReader()));
  // The refusals include valid JSON scalars, a second value after the first, single quotes, 1e400,
  // which is beyond the range of a double, and a byte that is not UTF-8.
  for (std::string_view text : {"", " ", "{", "}", "5", "\"text\"", "true", "null", "{\"a\":}",
                                "{} {}", "{'a':1}", "{\"a\":1e400}", "{\"a\":\"\xFF\"}"}) {
    EXPECT_FALSE(nkb::parseJsonText(text, nkb::test::jsonReader())) << text;
  }
  // The explicit lengths keep the NUL byte in the view; built from the literal alone, the view
  // would end before it and the first text would be a valid {}.
  EXPECT_FALSE(nkb::parseJsonText(std::string_view("{}\0", 3), nkb::test::jsonReader()));
  EXPECT_FALSE(nkb::parseJsonText(std::string_view("{\"a\":\"\0\"}", 9), nkb::test::jsonReader()));
}

TEST(JsonText, RefusesNestingBeyondTheLimitWithoutBuildingIt) {
  const auto nested = [](int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) +
           std::string(static_cast<std::size_t>(depth), close);
  };
  // The limit is inclusive: kMaxJsonDepth nested arrays parse and one more is refused.
  EXPECT_TRUE(nkb::parseJsonText(nested(nkb::kMaxJsonDepth, '[', ']'), nkb::test::jsonReader()));
  EXPECT_FALSE(
      nkb::parseJsonText(nested(nkb::kMaxJsonDepth + 1, '[', ']'), nkb::test::jsonReader()));
  EXPECT_FALSE(nkb::parseJsonText(nested(100000, '[', ']'), nkb::test::jsonReader()));
  std::string objects;
  // Objects are nested as well as arrays, so the limit is checked on both kinds of container.
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  objects += "1" + std::string(100000, '}');
  EXPECT_FALSE(nkb::parseJsonText(objects, nkb::test::jsonReader()));
  // Unbalanced: still no crash, still no value.
  EXPECT_FALSE(nkb::parseJsonText(std::string(100000, '['), nkb::test::jsonReader()));
}

}  // namespace
