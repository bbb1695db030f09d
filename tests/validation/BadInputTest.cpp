// Input that no caller should send still has a defined outcome and never crashes.

#include <gtest/gtest.h>

#include <string>

#include "keyboard/validation/NKBTextValidator.h"
#include "tests/support/JsonDocuments.h"
#include "tests/validation/ValidationTestSupport.h"

namespace {

using nlohmann::json;

// Each unit has a replacing rule and, much later, a dropping one. If the later rule ever won, the
// letters expected below would be missing.
TEST(BadRuleSets, ThousandsOfRulesStillDecideFirstMatchWins) {
  // One rule per code unit 0x100..0x17FF, each replacing it by 'a' + its index modulo 26, and
  // a second, shadowed rule for every one of them.
  json rules = json::array();
  // The letter comes from the unit itself, not from its offset in the range: 0x103 is 259, and 259
  // % 26 is 25, so it becomes 'z'.
  for (int unit = 0x100; unit < 0x1800; ++unit) {
    rules.push_back({{"conditions", {{{"conditionOperator", 0}, {"conditionIntValue1", unit}}}},
                     {"action", 4},
                     {"actionIntValue", 'a' + unit % 26}});
  }
  for (int unit = 0x100; unit < 0x1800; ++unit) {
    rules.push_back({{"conditions", {{{"conditionOperator", 0}, {"conditionIntValue1", unit}}}},
                     {"action", 1}});
  }
  const auto ruleSet = NKBCharacterValidator::fromJSONText(
      json{{"rules", rules}, {"otherCharacterAction", 1}}.dump(), nkb::test::jsonReader());
  ASSERT_NE(ruleSet, nullptr);
  ASSERT_EQ(ruleSet->rules().size(), 2u * (0x1800 - 0x100));
  std::u16string text;
  std::u16string expected;
  // The units sampled start below the rules' range and end above it; those outside match no rule
  // and are dropped by otherCharacterAction 1.
  for (int unit = 0; unit < 0x2000; unit += 7) {
    text += static_cast<char16_t>(unit);
    if (unit >= 0x100 && unit < 0x1800) expected += static_cast<char16_t>('a' + unit % 26);
  }
  EXPECT_EQ(printable(relayValidate(8, 0, text, ruleSet)), printable(expected));
}

// The third rule fails on its position range, whose lower bound lies above its upper one. The last
// rule tells saturation from truncation: the low 16 bits of 99999999999 are 0xE7FF, not 0xFFFF.
TEST(BadRuleSets, HugeOperandsDoNotOverflow) {
  const auto ruleSet = NKBCharacterValidator::fromJSONText(R"({"rules":[
      {"conditions":[{"conditionOperator":1,"conditionIntValue1":-2147483648}],"action":1},
      {"conditions":[{"conditionOperator":3,"conditionIntValue1":2147483647}],"action":1},
      {"conditions":[{"conditionOperator":6,"conditionIntValue1":-1e30,"conditionIntValue2":1e30},
                     {"conditionOperator":14,"conditionIntValue1":2147483647,
                      "conditionIntValue2":-2147483648}],"action":1},
      {"conditions":[{"conditionOperator":17,"conditionIntValue2":2147483647}],"action":1},
      {"conditions":[{"conditionOperator":15,"conditionIntValue2":-2147483648}],"action":1},
      {"conditions":[{"conditionOperator":9,"conditionIntValue1":99999999999999999999}],
       "action":4,"actionIntValue":"99999999999"}]})",
                                                           nkb::test::jsonReader());
  ASSERT_NE(ruleSet, nullptr);
  // Only the last rule can match: every position is below INT32_MAX, and the replacement is
  // INT32_MAX's low 16 bits, U+FFFF.
  EXPECT_EQ(printable(relayValidate(8, 0, u"ab", ruleSet)), "\\uFFFF\\uFFFF");
}

// The brackets balance and the object is closed, so the text is well-formed JSON; the null result
// comes from its depth alone.
TEST(BadRuleSets, DeeplyNestedRuleTextDoesNotParse) {
  std::string text = "{\"rules\":";
  text += std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_EQ(NKBCharacterValidator::fromJSONText(text, nkb::test::jsonReader()), nullptr);
}

TEST(BadTexts, LoneSurrogatesAndNulsAreJudgedOneCodeUnitAtATime) {
  // The leading 0xDC00 is added apart because inside the literal the a after it would be read as
  // one more hex digit. The length 7 carries the NULs, which would otherwise end the string.
  const std::u16string text =
      std::u16string(1, 0xDC00) + std::u16string(u"a\0\xD800\xD800z\0\xDFFF", 7);
  const std::u16string withoutNuls = std::u16string(1, 0xDC00) + u"a\xD800\xD800z\xDFFF";
  EXPECT_EQ(printable(relayValidate(0, 0, text)), printable(withoutNuls));
  EXPECT_EQ(printable(relayValidate(4, 0, text)), "Az");
  EXPECT_EQ(printable(relayValidate(5, 0, text)), "az");
  EXPECT_EQ(printable(relayValidate(7, 0, text)), printable(withoutNuls));
}

TEST(BadTexts, LongTextsInEveryModeStayWithinTheirInput) {
  std::u16string text;
  // 7919 is odd, so 65536 consecutive values of i give every code unit once, and 200000 steps meet
  // each at least three times. The largest product, about 1.58 billion, still fits a 32-bit int.
  for (int i = 0; i < 200000; ++i) text += static_cast<char16_t>((i * 7919) & 0xFFFF);
  const auto ruleSet = NKBCharacterValidator::fromJSONText(
      R"({"rules":[{"conditions":[{"conditionOperator":18,"conditionIntValue2":2}],"action":1}]})",
      nkb::test::jsonReader());
  for (std::int32_t mode = -1; mode <= 10; ++mode) {
    const auto result = relayValidate(mode, 2, text, ruleSet);
    EXPECT_LE(result.size(), text.size());
    // The input holds NULs, the first at i = 0, so a mode that let one through would fail here.
    EXPECT_EQ(result.find(u'\0'), std::u16string::npos);
  }
}

}  // namespace
