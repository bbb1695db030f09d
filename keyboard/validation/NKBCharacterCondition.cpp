#include "keyboard/validation/NKBCharacterCondition.h"

#include "keyboard/json/JsonValues.h"
#include "keyboard/validation/RuleEvaluation.h"
#include "nkb/nkb.h"

// The operator codes are the C interface's.
static_assert(static_cast<int>(ConditionOperator::CharacterEqual) == NKB_CONDITION_CHARACTER_EQUAL);
static_assert(static_cast<int>(ConditionOperator::CharacterLess) == NKB_CONDITION_CHARACTER_LESS);
static_assert(static_cast<int>(ConditionOperator::CharacterLessOrEqual) ==
              NKB_CONDITION_CHARACTER_LESS_OR_EQUAL);
static_assert(static_cast<int>(ConditionOperator::CharacterGreater) ==
              NKB_CONDITION_CHARACTER_GREATER);
static_assert(static_cast<int>(ConditionOperator::CharacterGreaterOrEqual) ==
              NKB_CONDITION_CHARACTER_GREATER_OR_EQUAL);
static_assert(static_cast<int>(ConditionOperator::CharacterInRangeInclusive) ==
              NKB_CONDITION_CHARACTER_IN_RANGE_INCLUSIVE);
static_assert(static_cast<int>(ConditionOperator::CharacterInRangeExclusive) ==
              NKB_CONDITION_CHARACTER_IN_RANGE_EXCLUSIVE);
static_assert(static_cast<int>(ConditionOperator::CharacterInString) ==
              NKB_CONDITION_CHARACTER_IN_STRING);
static_assert(static_cast<int>(ConditionOperator::PositionEqual) == NKB_CONDITION_POSITION_EQUAL);
static_assert(static_cast<int>(ConditionOperator::PositionLess) == NKB_CONDITION_POSITION_LESS);
static_assert(static_cast<int>(ConditionOperator::PositionLessOrEqual) ==
              NKB_CONDITION_POSITION_LESS_OR_EQUAL);
static_assert(static_cast<int>(ConditionOperator::PositionGreater) ==
              NKB_CONDITION_POSITION_GREATER);
static_assert(static_cast<int>(ConditionOperator::PositionGreaterOrEqual) ==
              NKB_CONDITION_POSITION_GREATER_OR_EQUAL);
static_assert(static_cast<int>(ConditionOperator::PositionInRangeInclusive) ==
              NKB_CONDITION_POSITION_IN_RANGE_INCLUSIVE);
static_assert(static_cast<int>(ConditionOperator::PositionInRangeExclusive) ==
              NKB_CONDITION_POSITION_IN_RANGE_EXCLUSIVE);
static_assert(static_cast<int>(ConditionOperator::OccurrencesLess) ==
              NKB_CONDITION_OCCURRENCES_LESS);
static_assert(static_cast<int>(ConditionOperator::OccurrencesLessOrEqual) ==
              NKB_CONDITION_OCCURRENCES_LESS_OR_EQUAL);
static_assert(static_cast<int>(ConditionOperator::OccurrencesGreater) ==
              NKB_CONDITION_OCCURRENCES_GREATER);
static_assert(static_cast<int>(ConditionOperator::OccurrencesGreaterOrEqual) ==
              NKB_CONDITION_OCCURRENCES_GREATER_OR_EQUAL);
static_assert(static_cast<int>(ConditionOperator::SameAsPrevious) ==
              NKB_CONDITION_SAME_AS_PREVIOUS);

std::shared_ptr<NKBCharacterCondition> NKBCharacterCondition::initWithJSON(
    const platform::JsonValue& json) {
  auto condition = std::make_shared<NKBCharacterCondition>();
  condition->parseJSON(json);
  return condition;
}

void NKBCharacterCondition::parseJSON(const platform::JsonValue& json) {
  conditionOperator_ = nkb::intValueForKey(json, "conditionOperator");
  conditionIntValue1_ = nkb::intValueForKey(json, "conditionIntValue1");
  conditionIntValue2_ = nkb::intValueForKey(json, "conditionIntValue2");
  conditionStringValue_ = nkb::stringValueForKey(json, "conditionStringValue");
}

bool NKBCharacterCondition::isConditionMet(char16_t c, const char16_t* text,
                                           std::int32_t textLength, std::int32_t pos,
                                           std::int32_t /*selectionStartPosition*/) const {
  return nkb::conditionHolds(*this, c, nkb::AcceptedText{text, textLength, pos, nullptr});
}
