/*
 * Tests custom character rules from the smallest part upwards: one condition against one code
 * unit, one action on one code unit, then whole texts relayed through rule sets, and last the
 * parsing and the setters. A rule set judges a text one code unit at a time; the first rule whose
 * conditions all hold picks the action, and otherCharacterAction covers the rest. Positions and
 * counts refer to the text accepted so far, not to the input, so dropping or replacing a unit
 * changes how later ones are judged. The condition and action tables build their subjects without
 * JSON, so a parsing fault shows only in the later tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "keyboard/validation/NKBCharacterValidator.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "tests/support/JsonDocuments.h"
#include "tests/validation/ValidationTestSupport.h"

namespace {

using nlohmann::json;

// Uses EXPECT because an ASSERT needs a function that returns void. The test therefore goes on
// after a failed parse and the pointer returned may be null.
std::shared_ptr<NKBCharacterValidator> ruleSet(const char* text) {
  auto rules = NKBCharacterValidator::fromJSONText(text, nkb::test::jsonReader());
  EXPECT_NE(rules, nullptr) << text;
  return rules;
}

// Runs a whole text through the relay in custom mode. Line type 0, the default, removes line
// breaks before the rules see them.
std::u16string custom(const std::shared_ptr<NKBCharacterValidator>& rules, std::u16string_view text,
                      std::int32_t lineType = 0) {
  return relayValidate(static_cast<std::int32_t>(NKB_VALIDATION_CUSTOM), lineType, text, rules);
}

// ---- every operator ----

struct OperatorCase {
  // 0 to 7 judge the code unit c, 8 to 14 the position, 15 to 18 how often c occurs in the text so
  // far, and 19 the code unit before pos. Values outside that range are never met.
  std::int32_t op;
  // The single operand or the lower bound; the counting operators 15 to 18 do not read it.
  std::int32_t v1;
  // The upper bound of the ranges 5, 6, 13 and 14, and the count that 15 to 18 compare with.
  std::int32_t v2;
  // Searched by operator 7 only; absent and empty both mean no match.
  std::optional<std::u16string> string;
  char16_t c;
  std::u16string text;  // the text accepted so far; pos is its length unless given
  // Every case writes this out: the fields fill in order, so leaving it out would put the value of
  // met here.
  std::int32_t pos;
  bool met;
};

class ConditionOperators : public testing::TestWithParam<OperatorCase> {};

// Sets the condition up through its setters and asks it directly, so neither the order of rules
// nor the relay's own filtering can affect the answer.
TEST_P(ConditionOperators, AreMetExactlyWhenTheirComparisonHolds) {
  const OperatorCase& c = GetParam();
  NKBCharacterCondition condition;
  condition.setConditionOperator(c.op);
  condition.setConditionIntValue1(c.v1);
  condition.setConditionIntValue2(c.v2);
  condition.setConditionStringValue(c.string);
  EXPECT_EQ(condition.isConditionMet(c.c, c.text.data(), static_cast<std::int32_t>(c.text.size()),
                                     c.pos, -1),
            c.met);
}

constexpr std::optional<std::u16string> kNoString;

// Operators 5 and 6 share the bounds 48 and 57 to show the difference: 5 includes both ends, so
// '0' and '9' pass and ':' (58) fails, while 6 excludes them and passes only '1' to '8'. The
// U+FFFF case would fail if c were narrowed to a signed 16-bit number, since it would then equal
// -1. Operator 7 searches by code unit: U+1F600 is stored as 0xD83D 0xDE00, so its low half alone
// is found.
INSTANTIATE_TEST_SUITE_P(
    Character, ConditionOperators,
    testing::Values(OperatorCase{0, 'a', 0, kNoString, 'a', u"", 0, true},
                    OperatorCase{0, 'a', 0, kNoString, 'b', u"", 0, false},
                    OperatorCase{1, 'b', 0, kNoString, 'a', u"", 0, true},
                    OperatorCase{1, 'b', 0, kNoString, 'b', u"", 0, false},
                    OperatorCase{2, 'b', 0, kNoString, 'b', u"", 0, true},
                    OperatorCase{2, 'b', 0, kNoString, 'c', u"", 0, false},
                    OperatorCase{3, 'b', 0, kNoString, 'c', u"", 0, true},
                    OperatorCase{3, 'b', 0, kNoString, 'b', u"", 0, false},
                    OperatorCase{4, 'b', 0, kNoString, 'b', u"", 0, true},
                    OperatorCase{4, 'b', 0, kNoString, 'a', u"", 0, false},
                    // Compared as signed 32-bit numbers: U+FFFF is greater than -1.
                    OperatorCase{3, -1, 0, kNoString, 0xFFFF, u"", 0, true},
                    OperatorCase{5, 48, 57, kNoString, '0', u"", 0, true},
                    OperatorCase{5, 48, 57, kNoString, '9', u"", 0, true},
                    OperatorCase{5, 48, 57, kNoString, ':', u"", 0, false},
                    OperatorCase{6, 48, 57, kNoString, '0', u"", 0, false},
                    OperatorCase{6, 48, 57, kNoString, '1', u"", 0, true},
                    OperatorCase{6, 48, 57, kNoString, '8', u"", 0, true},
                    OperatorCase{6, 48, 57, kNoString, '9', u"", 0, false},
                    OperatorCase{7, 0, 0, u"xyz", 'y', u"", 0, true},
                    OperatorCase{7, 0, 0, u"xyz", 'a', u"", 0, false},
                    OperatorCase{7, 0, 0, u"", 'a', u"", 0, false},
                    OperatorCase{7, 0, 0, kNoString, 'a', u"", 0, false},
                    OperatorCase{7, 0, 0, u"\U0001F600", 0xDE00, u"", 0, true}));

// Operators 8 to 14 repeat the comparisons of 0 to 6 in the same order, with pos in place of the
// code unit. With bounds 1 and 3, the exclusive range 14 holds at position 2 only.
INSTANTIATE_TEST_SUITE_P(Position, ConditionOperators,
                         testing::Values(OperatorCase{8, 2, 0, kNoString, 'a', u"ab", 2, true},
                                         OperatorCase{8, 2, 0, kNoString, 'a', u"a", 1, false},
                                         OperatorCase{9, 2, 0, kNoString, 'a', u"a", 1, true},
                                         OperatorCase{9, 2, 0, kNoString, 'a', u"ab", 2, false},
                                         OperatorCase{10, 2, 0, kNoString, 'a', u"ab", 2, true},
                                         OperatorCase{10, 2, 0, kNoString, 'a', u"abc", 3, false},
                                         OperatorCase{11, 2, 0, kNoString, 'a', u"abc", 3, true},
                                         OperatorCase{11, 2, 0, kNoString, 'a', u"ab", 2, false},
                                         OperatorCase{12, 2, 0, kNoString, 'a', u"ab", 2, true},
                                         OperatorCase{12, 2, 0, kNoString, 'a', u"a", 1, false},
                                         OperatorCase{13, 1, 2, kNoString, 'a', u"a", 1, true},
                                         OperatorCase{13, 1, 2, kNoString, 'a', u"abc", 3, false},
                                         OperatorCase{14, 1, 3, kNoString, 'a', u"ab", 2, true},
                                         OperatorCase{14, 1, 3, kNoString, 'a', u"a", 1, false},
                                         OperatorCase{14, 1, 3, kNoString, 'a', u"abc", 3, false}));

// The candidate itself is not counted: with "aba" accepted, n is 2 for another 'a', so 15 (less
// than 2) fails and 16 (at most 2) holds. The odd V1 values would flip results if they were read.
// Operator 19 at position 0 has no previous unit and fails, even though the text holds an 'a'. The
// last two cases use NUL with V1 0, which an unknown operator treated as equality would wrongly
// accept.
INSTANTIATE_TEST_SUITE_P(Occurrences, ConditionOperators,
                         testing::Values(
                             // V1 is ignored; n counts c in the text so far.
                             OperatorCase{15, 99, 2, kNoString, 'a', u"aba", 3, false},
                             OperatorCase{15, 99, 2, kNoString, 'a', u"ab", 2, true},
                             OperatorCase{16, 99, 2, kNoString, 'a', u"aba", 3, true},
                             OperatorCase{16, 99, 2, kNoString, 'a', u"abaa", 4, false},
                             OperatorCase{17, 99, 1, kNoString, 'a', u"aba", 3, true},
                             OperatorCase{17, 99, 1, kNoString, 'a', u"ab", 2, false},
                             OperatorCase{18, -5, 1, kNoString, 'a', u"ab", 2, true},
                             OperatorCase{18, -5, 1, kNoString, 'a', u"b", 1, false},
                             OperatorCase{19, 0, 0, kNoString, 'a', u"ba", 2, true},
                             OperatorCase{19, 0, 0, kNoString, 'a', u"ab", 2, false},
                             OperatorCase{19, 0, 0, kNoString, 'a', u"a", 0, false},
                             // The text is read only below textLength and at pos - 1.
                             OperatorCase{19, 0, 0, kNoString, 'b', u"ab", 2, true},
                             OperatorCase{20, 0, 0, kNoString, 0, u"", 0, false},
                             OperatorCase{-1, 0, 0, kNoString, 0, u"", 0, false}));

// ---- every action ----

struct ActionCase {
  // 0 keeps, 1 drops, 2 and 3 change the case of ASCII letters, and 4 replaces by value. Any other
  // number keeps the code unit.
  std::int32_t action;
  // The replacement for action 4, cut to its low 16 bits; the cases for other actions leave it 0.
  std::int32_t value;
  char16_t c;
  // 0 stands for a dropped code unit, since NUL never reaches the result.
  char16_t expected;
};

class CharacterActions : public testing::TestWithParam<ActionCase> {};

TEST_P(CharacterActions, GiveTheirCodeUnit) {
  const ActionCase& c = GetParam();
  EXPECT_EQ(static_cast<int>(NKBCharacterValidator::executeAction(c.c, c.action, c.value)),
            static_cast<int>(c.expected));
}

// Letters outside ASCII, such as U+00E9, pass through both case actions unchanged. Replacement
// keeps the low 16 bits: 65536 + 65 leaves 65, an 'A', while 65536 leaves 0 and so drops the code
// unit, and -1 leaves 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterActions,
    testing::Values(ActionCase{0, 0, 'a', 'a'}, ActionCase{1, 0, 'a', 0},
                    ActionCase{2, 0, 'a', 'A'}, ActionCase{2, 0, 'A', 'A'},
                    ActionCase{2, 0, '1', '1'}, ActionCase{2, 0, u'\u00e9', u'\u00e9'},
                    ActionCase{3, 0, 'A', 'a'}, ActionCase{3, 0, 'a', 'a'},
                    ActionCase{3, 0, u'\u00c9', u'\u00c9'}, ActionCase{4, 65, 'x', 'A'},
                    ActionCase{4, 0, 'x', 0}, ActionCase{4, 65536, 'x', 0},
                    ActionCase{4, 65536 + 65, 'x', 'A'}, ActionCase{4, -1, 'x', 0xFFFF},
                    ActionCase{5, 0, 'x', 'x'}, ActionCase{-1, 0, 'x', 'x'}));

// ---- rule sets over whole texts ----

struct RuleSetCase {
  // Printed on failure, because the generated test names carry only an index.
  const char* name;
  const char* rules;
  std::u16string input;
  std::u16string expected;
};

class RuleSets : public testing::TestWithParam<RuleSetCase> {};

TEST_P(RuleSets, FilterTheTextAsTheRelayDoes) {
  const RuleSetCase& c = GetParam();
  EXPECT_EQ(printable(custom(ruleSet(c.rules), c.input)), printable(c.expected)) << c.name;
}

// Several results depend on what was accepted earlier. In "a.b.c." the first full stop finds none
// accepted and stays; the later ones find one and go. In "1ab" the '1' is dropped, so 'a' is
// judged at position 0 and becomes 'A'. In "aabbba" each unit is compared with the last one kept,
// which gives "aba". In "abaa" the 'b' is stored as 'a', so the third unit already finds two and
// is dropped, as is the fourth.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleSets,
    testing::Values(
        RuleSetCase{"empty rule set keeps everything", "{}", u"a1 .\u00e9", u"a1 .\u00e9"},
        RuleSetCase{"other action Block keeps only what a rule allows",
                    R"({"otherCharacterAction":1,"rules":[
                        {"conditions":[{"conditionOperator":5,"conditionIntValue1":48,
                                        "conditionIntValue2":57}]}]})",
                    u"a1b2", u"12"},
        RuleSetCase{"rules without conditions never match",
                    R"({"rules":[{"action":1},{"conditions":[],"action":1}]})", u"ab", u"ab"},
        RuleSetCase{"the first matching rule wins",
                    R"({"rules":[{"conditions":[{"conditionOperator":0,"conditionIntValue1":97}],
                                  "action":2},
                                 {"conditions":[{"conditionOperator":0,"conditionIntValue1":97}],
                                  "action":1}]})",
                    u"aba", u"AbA"},
        RuleSetCase{"only the first full stop survives",
                    R"({"rules":[{"conditions":[{"conditionOperator":0,"conditionIntValue1":46},
                                                {"conditionOperator":18,"conditionIntValue1":7,
                                                 "conditionIntValue2":1}],"action":1}]})",
                    u"a.b.c.", u"a.bc"},
        RuleSetCase{"position 0 is the first accepted code unit",
                    R"({"rules":[{"conditions":[{"conditionOperator":0,"conditionIntValue1":49}],
                                  "action":1},
                                 {"conditions":[{"conditionOperator":8,"conditionIntValue1":0}],
                                  "action":2}]})",
                    u"1ab", u"Ab"},
        RuleSetCase{"same as previous drops a repeat",
                    R"({"rules":[{"conditions":[{"conditionOperator":19}],"action":1}]})",
                    u"aabbba", u"aba"},
        RuleSetCase{"character in an absent or empty string never matches",
                    R"({"rules":[{"conditions":[{"conditionOperator":7}],"action":1},
                                 {"conditions":[{"conditionOperator":7,
                                                 "conditionStringValue":""}],"action":1}]})",
                    u"ab", u"ab"},
        RuleSetCase{"character in string",
                    R"({"rules":[{"conditions":[{"conditionOperator":7,
                                                 "conditionStringValue":"a\u00e9"}],
                                  "action":4,"actionIntValue":42}]})",
                    u"abc\u00e9", u"*bc*"},
        RuleSetCase{"both halves of a surrogate pair are judged",
                    R"({"rules":[{"conditions":[{"conditionOperator":5,"conditionIntValue1":55296,
                                                 "conditionIntValue2":57343}],"action":1}]})",
                    u"x\U0001F600y", u"xy"},
        RuleSetCase{"unknown operators never match and unknown actions keep",
                    R"({"rules":[{"conditions":[{"conditionOperator":20}],"action":1},
                                 {"conditions":[{"conditionOperator":-1}],"action":1},
                                 {"conditions":[{"conditionOperator":0,"conditionIntValue1":97}],
                                  "action":5},
                                 {"conditions":[{"conditionOperator":0,"conditionIntValue1":98}],
                                  "action":-1}]})",
                    u"abc", u"abc"},
        RuleSetCase{"replace by zero drops, by 65536 + 65 gives A",
                    R"({"rules":[{"conditions":[{"conditionOperator":0,"conditionIntValue1":120}],
                                  "action":4,"actionIntValue":0},
                                 {"conditions":[{"conditionOperator":0,"conditionIntValue1":121}],
                                  "action":4,"actionIntValue":65601}]})",
                    u"xyz", u"Az"},
        RuleSetCase{"occurrences count what was kept, replacements included",
                    R"({"rules":[{"conditions":[{"conditionOperator":0,"conditionIntValue1":98}],
                                  "action":4,"actionIntValue":97},
                                 {"conditions":[{"conditionOperator":17,"conditionIntValue2":1}],
                                  "action":1}]})",
                    u"abaa", u"aa"}));

// The rule turns a line break (10) into '_' (95). With line type 0 no underscore appears, which
// shows that the break was removed before the rules ran, not by them.
TEST(RuleSetsLineRule, LineBreaksReachTheRulesOnlyForMultiLineNewline) {
  const auto rules = ruleSet(
      R"({"rules":[{"conditions":[{"conditionOperator":0,"conditionIntValue1":10}],
                    "action":4,"actionIntValue":95}]})");
  EXPECT_EQ(printable(custom(rules, u"a\nb", 0)), "ab");
  EXPECT_EQ(printable(custom(rules, u"a\nb", 2)), "a_b");
}

// A condition with only an operator compares with 0, so it matches NUL. Allowing it still loses
// the NUL, but a replacement by '?' (63) survives: the rules run first and the result is tested
// for NUL afterwards. The explicit length 3 keeps the literal from ending at its NUL.
TEST(RuleSetsNul, ReplaceMayTurnNulIntoAnotherCodeUnitButNothingKeepsNul) {
  const auto allow = ruleSet(R"({"rules":[{"conditions":[{"conditionOperator":0}]}]})");
  EXPECT_EQ(printable(custom(allow, std::u16string(u"a\0b", 3))), "ab");
  const auto replace = ruleSet(
      R"({"rules":[{"conditions":[{"conditionOperator":0}],"action":4,"actionIntValue":63}]})");
  EXPECT_EQ(printable(custom(replace, std::u16string(u"a\0b", 3))), "a?b");
}

// ---- parsing ----

TEST(RuleSetParsing, ReadsEveryKeyInOrder) {
  // Numbers are read leniently: "66x" gives its leading 66, true gives 1, and fractions are cut
  // towards zero, so 7.9 becomes 7 and -3.7 becomes -3 (rounding down would give -4).
  const auto rules = ruleSet(R"({"otherCharacterAction":4,"otherCharacterActionIntValue":"66x",
      "rules":[{"action":3,"actionIntValue":7.9,"conditions":[
          {"conditionOperator":"7","conditionIntValue1":true,"conditionIntValue2":-3.7,
           "conditionStringValue":"\u00e9t\u00e9"},
          {"conditionOperator":19}]}]})");
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->otherCharacterAction(), 4);
  EXPECT_EQ(rules->otherCharacterActionIntValue(), 66);
  ASSERT_EQ(rules->rules().size(), 1u);
  const auto& rule = *rules->rules()[0];
  EXPECT_EQ(rule.action(), 3);
  EXPECT_EQ(rule.actionIntValue(), 7);
  ASSERT_EQ(rule.conditions().size(), 2u);
  const auto& condition = *rule.conditions()[0];
  EXPECT_EQ(condition.conditionOperator(), 7);
  EXPECT_EQ(condition.conditionIntValue1(), 1);
  EXPECT_EQ(condition.conditionIntValue2(), -3);
  EXPECT_EQ(condition.conditionStringValue(), std::u16string(u"\u00e9t\u00e9"));
  EXPECT_EQ(rule.conditions()[1]->conditionOperator(), 19);
  // A missing string must stay absent and not turn into an empty one.
  EXPECT_FALSE(rule.conditions()[1]->conditionStringValue().has_value());
}

TEST(RuleSetParsing, MistypedValuesReadAsAbsent) {
  struct Case {
    const char* text;
    std::size_t rules;
    // Checked only when there is a first rule to look at.
    std::size_t conditionsOfFirst;
  };
  // Array entries that are not objects are skipped, while an object without usable conditions
  // still counts as a rule. An array at the top level gives an empty rule set, not null.
  for (const Case& c : {
           Case{R"({"rules":5})", 0, 0},
           Case{R"({"rules":{"conditions":[]}})", 0, 0},
           Case{R"({"rules":[1,"x",null,[],{"conditions":[{}]}]})", 1, 1},
           Case{R"({"rules":[{"conditions":{"conditionOperator":1}}]})", 1, 0},
           Case{R"({"rules":[{"conditions":[5,null,"x",{"conditionOperator":2}]}]})", 1, 1},
           Case{R"([{"rules":[]}])", 0, 0},
       }) {
    const auto rules = ruleSet(c.text);
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->rules().size(), c.rules) << c.text;
    if (c.rules > 0) {
      EXPECT_EQ(rules->rules()[0]->conditions().size(), c.conditionsOfFirst);
    }
    EXPECT_EQ(rules->otherCharacterAction(), 0);
  }
  // Values of the wrong type fall back to 0, which as an action means keep. The leniency runs one
  // way: text can be read as a number, but the number 65 is not accepted as a string.
  const auto mistyped = ruleSet(
      R"({"otherCharacterAction":[1],"rules":[{"action":{"a":1},"conditions":[
          {"conditionOperator":null,"conditionIntValue1":[],"conditionStringValue":65}]}]})");
  const auto& condition = *mistyped->rules()[0]->conditions()[0];
  EXPECT_EQ(mistyped->otherCharacterAction(), 0);
  EXPECT_EQ(mistyped->rules()[0]->action(), 0);
  EXPECT_EQ(condition.conditionOperator(), 0);
  EXPECT_EQ(condition.conditionIntValue1(), 0);
  EXPECT_FALSE(condition.conditionStringValue().has_value());
}

// Valid JSON is not enough: a bare number, string or null gives no rule set, and neither does an
// object with text after it.
TEST(RuleSetParsing, TextThatIsNotARuleSetGivesNone) {
  for (const char* text : {"", "{", "not json", "5", "\"text\"", "null", "{\"a\":1}x"}) {
    EXPECT_EQ(NKBCharacterValidator::fromJSONText(text, nkb::test::jsonReader()), nullptr) << text;
  }
}

// Validates once before changing anything, so that whatever the rule set might derive from its
// rules on first use would be out of date if a setter failed to renew it.
TEST(RuleSetSetters, KeepWholeTextValidationInStep) {
  auto rules = ruleSet("{}");
  EXPECT_EQ(printable(custom(rules, u"ab")), "ab");
  rules->setOtherCharacterAction(4);
  rules->setOtherCharacterActionIntValue('z');
  EXPECT_EQ(printable(custom(rules, u"ab")), "zz");
  // Relies on the defaults: operator 0 (equal) here and action 0 (keep) in the rule. So 'a' is
  // kept, and 'b' matches nothing and becomes 'z' through the other action set above.
  auto condition = std::make_shared<NKBCharacterCondition>();
  condition->setConditionIntValue1('a');
  auto rule = std::make_shared<NKBCharacterRule>();
  // Null entries are left out of both lists, so validation never meets one.
  rule->setConditions({condition, nullptr});
  rules->setRules({rule, nullptr});
  ASSERT_EQ(rules->rules().size(), 1u);
  EXPECT_EQ(rules->rules()[0]->conditions().size(), 1u);
  EXPECT_EQ(printable(custom(rules, u"ab")), "az");
}

}  // namespace
