/*
 * Decides what a custom rule set does with one code unit, given the text accepted so far.
 * applyRules walks the rules in order, ruleMatches requires all of a rule's conditions, and
 * conditionHolds tests a single one. Nothing here changes the rule set or the text, so a caller
 * that supplies counts must keep them up to date itself.
 */
#include "keyboard/validation/RuleEvaluation.h"

#include <string_view>

#include "keyboard/text/CodeUnits.h"
#include "keyboard/validation/NKBCharacterValidator.h"

namespace nkb {

std::int32_t AcceptedText::occurrences(char16_t c) const {
  // The table is indexed directly by the code unit, which is why it needs an entry for all 65536
  // values.
  return counts ? counts[c] : nkb::countOccurences(codeUnits(text, length), c);
}

bool conditionHolds(const NKBCharacterCondition& condition, char16_t c, const AcceptedText& text) {
  // Widened to signed 32 bits so that it compares correctly with any condition value: against a v1
  // of -1, CharacterGreater holds for every code unit.
  const std::int32_t character = c;
  const std::int32_t p = text.pos;
  const std::int32_t v1 = condition.conditionIntValue1();
  const std::int32_t v2 = condition.conditionIntValue2();
  switch (static_cast<ConditionOperator>(condition.conditionOperator())) {
    case ConditionOperator::CharacterEqual:
      return character == v1;
    case ConditionOperator::CharacterLess:
      return character < v1;
    case ConditionOperator::CharacterLessOrEqual:
      return character <= v1;
    case ConditionOperator::CharacterGreater:
      return character > v1;
    case ConditionOperator::CharacterGreaterOrEqual:
      return character >= v1;
    case ConditionOperator::CharacterInRangeInclusive:
      return v1 <= character && character <= v2;
    case ConditionOperator::CharacterInRangeExclusive:
      // Both ends are left out: v1 = 47 and v2 = 58 accept 48 to 57, the digits 0 to 9.
      return v1 < character && character < v2;
    case ConditionOperator::CharacterInString: {
      const auto& string = condition.conditionStringValue();
      return string && std::u16string_view(*string).find(c) != std::u16string_view::npos;
    }
    case ConditionOperator::PositionEqual:
      return p == v1;
    case ConditionOperator::PositionLess:
      return p < v1;
    case ConditionOperator::PositionLessOrEqual:
      return p <= v1;
    case ConditionOperator::PositionGreater:
      return p > v1;
    case ConditionOperator::PositionGreaterOrEqual:
      return p >= v1;
    case ConditionOperator::PositionInRangeInclusive:
      return v1 <= p && p <= v2;
    case ConditionOperator::PositionInRangeExclusive:
      return v1 < p && p < v2;
    case ConditionOperator::OccurrencesLess:
      // Occurrence limits are read from v2, not v1. The count excludes c itself: with v2 = 1 and
      // "1.5" accepted, a further full stop has count 1, and 1 < 1 fails.
      return text.occurrences(c) < v2;
    case ConditionOperator::OccurrencesLessOrEqual:
      return text.occurrences(c) <= v2;
    case ConditionOperator::OccurrencesGreater:
      return text.occurrences(c) > v2;
    case ConditionOperator::OccurrencesGreaterOrEqual:
      return text.occurrences(c) >= v2;
    case ConditionOperator::SameAsPrevious:
      // Positions outside the text (which callers do not pass) read as no code unit.
      return p > 0 && p <= text.length && text.text[p - 1] == c;
  }
  // An operator code that matches no case never holds, so its whole rule cannot match.
  return false;
}

bool ruleMatches(const NKBCharacterRule& rule, char16_t c, const AcceptedText& text) {
  const auto& conditions = rule.conditions();
  // Without this test the loop would run zero times and an empty rule would match everything.
  if (conditions.empty()) return false;
  for (const auto& condition : conditions) {
    if (!conditionHolds(*condition, c, text)) return false;
  }
  return true;
}

char16_t applyRules(const NKBCharacterValidator& ruleSet, char16_t c, const AcceptedText& text) {
  for (const auto& rule : ruleSet.rules()) {
    if (ruleMatches(*rule, c, text)) {
      // Returning here makes rule order matter: later rules are not consulted, even when this
      // action leaves c unchanged.
      return NKBCharacterValidator::executeAction(c, rule->action(), rule->actionIntValue());
    }
  }
  return NKBCharacterValidator::executeAction(c, ruleSet.otherCharacterAction(),
                                              ruleSet.otherCharacterActionIntValue());
}

}  // namespace nkb
