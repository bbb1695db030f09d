// The one-pass validation against the straightforward per-code-unit reference, on random texts,
// modes, line types, carets, selection starts and rule sets. Any difference is a bug.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "keyboard/validation/NKBTextValidator.h"
#include "keyboard/validation/fast/CompiledRuleSet.h"
#include "keyboard/validation/fast/WholeTextFilter.h"
#include "tests/support/JsonDocuments.h"
#include "tests/validation/ReferenceValidator.h"
#include "tests/validation/ValidationTestSupport.h"

namespace {

using nlohmann::json;

// Code units that the modes and rules treat specially, plus letters of every kind, marks,
// surrogate halves and NUL.
const std::u16string kAlphabet =
    u"0123456789-.,@' \r\nabcxyzABCXYZ!#$%&*+/=?^_`{|}~;:()\"\\"
    u"\u00e9\u00c9\u00df\u01c5\u0301\u03b1\u03a9\u4e2d\u0660\u2000\uffff\ufeff"
    u"\xd83d\xde00\xdbff\xdc00";

class Random {
 public:
  explicit Random(std::uint32_t start) : engine_(start) {}

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool chance(int percent) { return between(0, 99) < percent; }

  char16_t codeUnit() {
    if (chance(3)) return 0;
    if (chance(5)) return static_cast<char16_t>(between(0, 0xFFFF));
    return kAlphabet[static_cast<std::size_t>(between(0, int(kAlphabet.size()) - 1))];
  }

  std::u16string text(int maxLength) {
    std::u16string text;
    const int length = between(0, maxLength);
    // Runs of one code unit stress the rules that look back (repeats, separators, groups).
    while (int(text.size()) < length)
      text.append(std::size_t(chance(20) ? between(2, 4) : 1), codeUnit());
    return text;
  }

  // Runs of one kind of code unit (letters, digits, spaces, ...) with single units between them,
  // so that long stretches of sixteen units go through the block-wise paths.
  std::u16string runs(int maxLength) {
    static const std::u16string_view kKinds[] = {
        u"abcdefghijklmnopqrstuvwxyz", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"0123456789", u" ",
        u"\u00e9\u00f6\u03b1\u4e2d",   u"!#$%&'*+-/=?^_`{|}~",        u"..,,--@@''"};
    std::u16string text;
    const int length = between(0, maxLength);
    while (int(text.size()) < length) {
      const auto& kind = kKinds[static_cast<std::size_t>(between(0, 6))];
      const int run = chance(30) ? 1 : between(1, 40);
      for (int i = 0; i < run; ++i) {
        text += kind[static_cast<std::size_t>(between(0, int(kind.size()) - 1))];
      }
      if (chance(30)) text += codeUnit();
    }
    return text;
  }

  // Values near the interesting ones: small positions and counts, code units of the alphabet,
  // and the extremes.
  std::int64_t operand() {
    switch (between(0, 6)) {
      case 0:
        return between(-2, 6);
      case 1:
        return codeUnit();
      case 2:
        return codeUnit() + between(-1, 1);
      case 3:
        return between(0, 20);
      case 4:
        return chance(50) ? INT32_MIN : INT32_MAX;
      case 5:
        return 65536 + between(0, 200);
      default:
        return between(-70000, 70000);
    }
  }

  json condition() {
    json condition = json::object();
    condition["conditionOperator"] = chance(95) ? between(0, 19) : between(-2, 22);
    if (chance(90)) condition["conditionIntValue1"] = operand();
    if (chance(90)) condition["conditionIntValue2"] = operand();
    if (chance(60)) {
      std::string utf8;
      for (char16_t c : text(4)) {
        // Strings must be valid UTF-8 in JSON: keep ASCII and a few BMP letters.
        if (c < 0x80 && c != 0)
          utf8 += char(c);
        else if (c == u'\u00e9')
          utf8 += "\xc3\xa9";
      }
      condition["conditionStringValue"] = utf8;
    }
    return condition;
  }

  json ruleSet(int maxRules) {
    json rules = json::array();
    const int count = between(0, maxRules);
    for (int i = 0; i < count; ++i) {
      json rule = json::object();
      json conditions = json::array();
      const int conditionCount = between(0, 3);
      for (int k = 0; k < conditionCount; ++k) conditions.push_back(condition());
      if (chance(95)) rule["conditions"] = conditions;
      rule["action"] = chance(90) ? between(0, 4) : between(-2, 6);
      rule["actionIntValue"] = operand();
      rules.push_back(rule);
    }
    json set = json::object();
    set["rules"] = rules;
    set["otherCharacterAction"] = chance(85) ? between(0, 4) : between(-1, 6);
    set["otherCharacterActionIntValue"] = operand();
    return set;
  }

  // Rule sets whose decisions settle along a long text: ranges of the alphabets that runs() draws
  // from, positions and counts that the text passes, repeats, and every action.
  json settlingRuleSet() {
    static const std::pair<int, int> kRanges[] = {
        {'a', 'z'}, {'A', 'Z'}, {'0', '9'}, {' ', ' '}, {'!', '/'}, {0xe9, 0x4e2d}, {0, 0xffff}};
    json rules = json::array();
    const int count = between(1, 6);
    for (int i = 0; i < count; ++i) {
      const auto [first, last] = kRanges[static_cast<std::size_t>(between(0, 6))];
      json conditions = json::array({{{"conditionOperator", 5},
                                      {"conditionIntValue1", first},
                                      {"conditionIntValue2", last}}});
      if (chance(60)) {
        conditions.push_back({{"conditionOperator", between(8, 14)},
                              {"conditionIntValue1", between(0, 300)},
                              {"conditionIntValue2", between(0, 400)}});
      }
      if (chance(25)) {
        conditions.push_back(
            {{"conditionOperator", between(15, 18)}, {"conditionIntValue2", between(0, 5)}});
      }
      if (chance(35)) conditions.push_back({{"conditionOperator", 19}});
      rules.push_back({{"conditions", conditions},
                       {"action", between(0, 4)},
                       {"actionIntValue", chance(50) ? int(codeUnit()) : 0}});
    }
    return {{"rules", rules}, {"otherCharacterAction", between(0, 1)}};
  }

 private:
  std::mt19937 engine_;
};

struct Trial {
  std::int32_t validation;
  std::int32_t lineType;
  std::shared_ptr<NKBCharacterValidator> ruleSet;
  std::u16string text;
  std::u16string textToAppend;
  std::int32_t caret;
  std::int32_t selectionStart;
};

std::string describe(const Trial& t) {
  return "mode " + std::to_string(t.validation) + " lineType " + std::to_string(t.lineType) +
         " caret " + std::to_string(t.caret) + " selectionStart " +
         std::to_string(t.selectionStart) + "\n text " + printable(t.text) + "\n append " +
         printable(t.textToAppend);
}

// The one-pass filter with block writes the validator leaves aside where the processor offers
// faster ones: sixteen-unit blocks with byte shuffles, and the way every processor has.
std::u16string passWith(const Trial& t, nkb::BlockWrites writes) {
  const std::size_t tailStart = static_cast<std::size_t>(std::max(t.caret, 0));
  const std::u16string_view tail =
      tailStart < t.text.size() ? std::u16string_view(t.text).substr(tailStart) : u"";
  const std::array<std::u16string_view, 2> pieces{t.textToAppend, tail};
  const nkb::FilterSettings settings{nkb::validationModeForCode(t.validation),
                                     nkb::lineTypeForCode(t.lineType),
                                     t.ruleSet.get(),
                                     t.caret,
                                     t.selectionStart,
                                     writes};
  std::u16string out(t.textToAppend.size() + tail.size(), u'\0');
  nkb::FilterScratch scratch;
  out.resize(static_cast<std::size_t>(nkb::filterText(settings, pieces, out.data(), scratch)));
  return out;
}

void expectSameAsReference(NKBTextValidator& validator, const Trial& t, const std::string& rules) {
  validator.setValidation(nkb::validationModeForCode(t.validation));
  validator.setLineType(nkb::lineTypeForCode(t.lineType));
  validator.setValidator(t.ruleSet);
  validator.validate(t.text, t.textToAppend, t.caret, t.selectionStart);
  const reference::Settings settings{t.validation, t.lineType, t.ruleSet.get()};
  const auto expected =
      reference::validate(settings, t.text, t.textToAppend, t.caret, t.selectionStart);
  ASSERT_EQ(printable(validator.resultText()), printable(expected))
      << describe(t) << "\n rules " << rules;
  ASSERT_EQ(printable(passWith(t, nkb::BlockWrites::Shuffled)), printable(expected))
      << "shuffled block writes\n " << describe(t) << "\n rules " << rules;
  ASSERT_EQ(printable(passWith(t, nkb::BlockWrites::Portable)), printable(expected))
      << "portable block writes\n " << describe(t) << "\n rules " << rules;
}

Trial randomTrial(Random& random, std::int32_t validation) {
  Trial t;
  t.validation = validation;
  t.lineType = random.chance(90) ? random.between(0, 2) : random.between(-1, 5);
  t.text = random.chance(70) ? u"" : random.text(30);
  t.textToAppend = random.text(60);
  const int length = int(t.text.size());
  t.caret = random.chance(80) ? random.between(0, length) : random.between(-2, length + 2);
  t.selectionStart = random.chance(50) ? -1 : random.between(-1, length + 1);
  return t;
}

TEST(DifferentialBuiltInModes, OnePassMatchesTheReferenceInEveryMode) {
  Random random(20240601);
  NKBTextValidator validator;  // reused, as the bridge reuses its one instance
  for (int trial = 0; trial < 40000; ++trial) {
    const std::int32_t validation =
        random.chance(95) ? random.between(0, 9) : random.between(-1, 11);
    const Trial t = randomTrial(random, validation);
    expectSameAsReference(validator, t, "none");
    if (HasFatalFailure()) return;
  }
}

// The random rule sets in four quarters, each a test of its own, so that each stays well within
// a test's time under the sanitizers.
class DifferentialRandomRuleSets : public testing::TestWithParam<int> {};

TEST_P(DifferentialRandomRuleSets, OnePassMatchesTheReference) {
  constexpr int kSetsPerQuarter = 500;
  const int quarter = GetParam();
  Random random(7 + static_cast<std::uint32_t>(quarter));
  NKBTextValidator validator;
  for (int set = quarter * kSetsPerQuarter; set < (quarter + 1) * kSetsPerQuarter; ++set) {
    const json rules = random.ruleSet(set % 10 == 0 ? 40 : 6);
    // Through the text, as the configuration delivers it.
    const auto ruleSet = NKBCharacterValidator::fromJSONText(rules.dump(), nkb::test::jsonReader());
    ASSERT_NE(ruleSet, nullptr);
    for (int trial = 0; trial < 12; ++trial) {
      Trial t = randomTrial(random, static_cast<std::int32_t>(NKB_VALIDATION_CUSTOM));
      t.ruleSet = ruleSet;
      expectSameAsReference(validator, t, rules.dump());
      if (HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Quarters, DifferentialRandomRuleSets, testing::Range(0, 4));

TEST(DifferentialBuiltInModes, LongRunsMatchTheReference) {
  Random random(4242);
  NKBTextValidator validator;
  for (int trial = 0; trial < 3000; ++trial) {
    Trial t = randomTrial(random, random.between(0, 9));
    t.textToAppend = random.runs(400);
    if (random.chance(30)) t.text = random.runs(100);
    const int length = int(t.text.size());
    t.caret = random.chance(80) ? random.between(0, length) : random.between(-2, length + 2);
    expectSameAsReference(validator, t, "none");
    if (HasFatalFailure()) return;
  }
}

// Long texts dense in the units that the modes carry from one block to the next (spaces, full
// stops, apostrophes, separators), so that every pairing meets a block's edge, with runs long
// enough to fill blocks without a letter.
TEST(DifferentialBuiltInModes, DenseSeparatorsMatchTheReference) {
  Random random(1618);
  NKBTextValidator validator;
  static constexpr std::u16string_view kUnits = u"abcXY9 .  ..,-@'\u00e9";
  for (int trial = 0; trial < 1500; ++trial) {
    Trial t = randomTrial(random, random.between(0, 9));
    t.textToAppend.clear();
    const int length = random.between(0, 700);
    while (int(t.textToAppend.size()) < length) {
      // Now and then a long run of one unit, which fills whole blocks.
      const auto run = static_cast<std::size_t>(random.chance(5) ? random.between(2, 80) : 1);
      t.textToAppend.append(
          run, kUnits[static_cast<std::size_t>(random.between(0, int(kUnits.size()) - 1))]);
    }
    expectSameAsReference(validator, t, "none");
    if (HasFatalFailure()) return;
  }
}

TEST(DifferentialCustomRules, LongRunsMatchTheReference) {
  Random random(777);
  NKBTextValidator validator;
  for (int set = 0; set < 300; ++set) {
    const json rules = random.ruleSet(8);
    const auto ruleSet = NKBCharacterValidator::initWithJSON(nkb::test::JsonOf(rules));
    for (int trial = 0; trial < 4; ++trial) {
      Trial t = randomTrial(random, static_cast<std::int32_t>(NKB_VALIDATION_CUSTOM));
      t.ruleSet = ruleSet;
      t.textToAppend = random.runs(300);
      expectSameAsReference(validator, t, rules.dump());
      if (HasFatalFailure()) return;
    }
  }
}

// Decisions that settle, and that later stop standing as the position passes a limit.
TEST(DifferentialCustomRules, SettlingRuleSetsOverLongTextsMatchTheReference) {
  Random random(4711);
  NKBTextValidator validator;
  for (int set = 0; set < 400; ++set) {
    const json rules = random.settlingRuleSet();
    const auto ruleSet = NKBCharacterValidator::initWithJSON(nkb::test::JsonOf(rules));
    Trial t = randomTrial(random, static_cast<std::int32_t>(NKB_VALIDATION_CUSTOM));
    t.ruleSet = ruleSet;
    t.textToAppend = random.runs(1200);
    expectSameAsReference(validator, t, rules.dump());
    if (HasFatalFailure()) return;
  }
}

// Units dropped unless they repeat the last unit kept, which only another unit's replacement
// makes them: whether a dropped unit repeats follows the units kept before it. Such a unit in
// ASCII (n, made by a), and outside it (\u00e9, made by a) with none in ASCII.
TEST(DifferentialCustomRules, UnitsKeptOnlyAsRepeatsMatchTheReference) {
  struct Case {
    const char* rules;
    std::u16string_view units;
  };
  static constexpr Case kCases[] = {
      {R"({"otherCharacterAction": 1, "rules": [
        {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 97}], "action": 4,
         "actionIntValue": 110},
        {"conditions": [{"conditionOperator": 19}]},
        {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 98,
                         "conditionIntValue2": 109}]}]})",
       u"aaabnnnnx \u00e9"},
      {R"({"otherCharacterAction": 1, "rules": [
        {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 97}], "action": 4,
         "actionIntValue": 233},
        {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 32,
                         "conditionIntValue2": 127}]},
        {"conditions": [{"conditionOperator": 19}]}]})",
       u"aaabnnnnx \u00e9"},
  };
  Random random(2718);
  NKBTextValidator validator;
  for (const Case& c : kCases) {
    const auto ruleSet = NKBCharacterValidator::fromJSONText(c.rules, nkb::test::jsonReader());
    ASSERT_NE(ruleSet, nullptr);
    for (int trial = 0; trial < 300; ++trial) {
      Trial t = randomTrial(random, NKB_VALIDATION_CUSTOM);
      t.ruleSet = ruleSet;
      t.textToAppend.clear();
      const int length = random.between(0, 600);
      while (int(t.textToAppend.size()) < length) {
        const char16_t unit =
            c.units[static_cast<std::size_t>(random.between(0, int(c.units.size()) - 1))];
        t.textToAppend.append(static_cast<std::size_t>(random.between(1, 5)), unit);
      }
      expectSameAsReference(validator, t, c.rules);
      if (HasFatalFailure()) return;
    }
  }
}

// Rule sets over a few units whose results mostly fit in a byte, over long texts mostly of ASCII
// runs: settled runs go sixty-four units at a time as bytes where the ASCII results fit, and the
// units around them meet every seam: a unit outside ASCII in either half of a block, units of
// 0xFF and up (some with results that fit, some not), a last unit kept that does not fit, runs
// that repeat across halves and blocks, units kept only as repeats, and results that stop fitting
// once the position passes a limit.
TEST(DifferentialCustomRules, ByteSizedResultsMatchTheReference) {
  static constexpr std::u16string_view kAscii = u"aAbB. xz";
  static constexpr std::u16string_view kOthers = u"\u00e9\u00c9\u00ff\u0100\u4e2d";
  Random random(3141);
  const auto unit = [&random](int asciiPercent) {
    const std::u16string_view units = random.chance(asciiPercent) ? kAscii : kOthers;
    return units[static_cast<std::size_t>(random.between(0, int(units.size()) - 1))];
  };
  NKBTextValidator validator;
  for (int set = 0; set < 300; ++set) {
    json rules = json::array();
    const int count = random.between(1, 6);
    for (int i = 0; i < count; ++i) {
      const char16_t first = unit(60);
      json conditions =
          json::array({{{"conditionOperator", 5},
                        {"conditionIntValue1", int(first)},
                        {"conditionIntValue2", int(random.chance(70) ? first : unit(60))}}});
      if (random.chance(30)) {
        conditions.push_back({{"conditionOperator", random.between(8, 14)},
                              {"conditionIntValue1", random.between(0, 400)},
                              {"conditionIntValue2", random.between(0, 600)}});
      }
      if (random.chance(50)) conditions.push_back({{"conditionOperator", 19}});
      rules.push_back({{"conditions", conditions},
                       {"action", random.between(0, 4)},
                       {"actionIntValue", int(unit(70))}});
    }
    const json ruleSet = {{"rules", rules}, {"otherCharacterAction", random.between(0, 1)}};
    Trial t = randomTrial(random, static_cast<std::int32_t>(NKB_VALIDATION_CUSTOM));
    t.ruleSet = NKBCharacterValidator::initWithJSON(nkb::test::JsonOf(ruleSet));
    t.textToAppend.clear();
    const int length = random.between(0, 1500);
    const int asciiPercent = random.chance(50) ? 97 : 85;
    while (int(t.textToAppend.size()) < length) {
      const int run = random.chance(15) ? random.between(2, 70) : random.between(1, 3);
      t.textToAppend.append(static_cast<std::size_t>(run), unit(asciiPercent));
    }
    expectSameAsReference(validator, t, ruleSet.dump());
    if (HasFatalFailure()) return;
  }
}

// A rule set too large to rearrange is evaluated rule by rule, with the same answers.
TEST(DifferentialCustomRules, RuleByRuleEvaluationMatchesTheReference) {
  Random random(99);
  json rules = json::array();
  for (int i = 0; i < 1500; ++i) {
    rules.push_back(
        {{"conditions",
          {{{"conditionOperator", 5}, {"conditionIntValue1", i}, {"conditionIntValue2", 65535 - i}},
           {{"conditionOperator", 12}, {"conditionIntValue1", 1 + i % 7}},
           {{"conditionOperator", 18}, {"conditionIntValue2", i % 3}}}},
         {"action", random.between(0, 4)},
         {"actionIntValue", random.operand()}});
  }
  const auto ruleSet = NKBCharacterValidator::initWithJSON(
      nkb::test::JsonOf({{"rules", rules}, {"otherCharacterAction", 1}}));
  ASSERT_EQ(ruleSet->compiled(), nullptr);
  NKBTextValidator validator;
  for (int trial = 0; trial < 60; ++trial) {
    Trial t = randomTrial(random, static_cast<std::int32_t>(NKB_VALIDATION_CUSTOM));
    t.ruleSet = ruleSet;
    expectSameAsReference(validator, t, "1500 nested ranges");
    if (HasFatalFailure()) return;
  }
}

// validateChar keeps its contract for any buffer and any position inside it.
TEST(DifferentialValidateChar, MatchesTheReferenceOnArbitraryBuffers) {
  Random random(31337);
  NKBTextValidator validator;
  std::shared_ptr<NKBCharacterValidator> ruleSet;
  for (int trial = 0; trial < 60000; ++trial) {
    const std::int32_t validation = random.between(-1, 10);
    if (validation == 8 && trial % 20 == 0)
      ruleSet = NKBCharacterValidator::initWithJSON(nkb::test::JsonOf(random.ruleSet(6)));
    const std::int32_t lineType = random.between(-1, 3);
    const std::u16string text = random.text(12);
    const auto length = static_cast<std::int32_t>(text.size());
    const std::int32_t pos = random.between(0, length);
    const std::int32_t caret = random.between(0, length + 1);
    const std::int32_t selectionStart = random.between(-1, length + 1);
    const char16_t c = random.codeUnit();
    validator.setValidation(nkb::validationModeForCode(validation));
    validator.setLineType(nkb::lineTypeForCode(lineType));
    validator.setValidator(ruleSet);
    const reference::Settings settings{validation, lineType, ruleSet.get()};
    ASSERT_EQ(
        int(validator.validateChar(c, text.data(), length, pos, caret, selectionStart)),
        int(reference::validateChar(settings, c, text.data(), length, pos, caret, selectionStart)))
        << "mode " << validation << " c " << printable(std::u16string(1, c)) << " text "
        << printable(text) << " pos " << pos << " caret " << caret << " selection "
        << selectionStart;
  }
}

}  // namespace
