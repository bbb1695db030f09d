/*
 * Tests one code unit against one configured condition. The operator code, two integers and an
 * optional string are read from JSON, and a single switch picks the comparison from them. The
 * raw-pointer entry point wraps its arguments and forwards to the same switch, so both ways in
 * give the same answer. Evaluation changes no state.
 */
#include "keyboard/validation/NKBCharacterCondition.h"

#include <string_view>

#include "keyboard/json/JsonValues.h"
#include "keyboard/validation/AcceptedText.h"

std::shared_ptr<NKBCharacterCondition> NKBCharacterCondition::initWithJSON(
    const nkb::JsonValue& json) {
  auto condition = std::make_shared<NKBCharacterCondition>();
  condition->parseJSON(json);
  return condition;
}

void NKBCharacterCondition::parseJSON(const nkb::JsonValue& json) {
  conditionOperator_ = nkb::intValueForKey(json, "conditionOperator");
  conditionIntValue1_ = nkb::intValueForKey(json, "conditionIntValue1");
  conditionIntValue2_ = nkb::intValueForKey(json, "conditionIntValue2");
  conditionStringValue_ = nkb::stringValueForKey(json, "conditionStringValue");
}

bool NKBCharacterCondition::isConditionMet(char16_t c, const char16_t* text,
                                           std::int32_t textLength, std::int32_t pos,
                                           std::int32_t /*selectionStartPosition*/) const {
  // With null counts, the occurrence operators count by scanning the text on each call.
  return holds(c, nkb::AcceptedText{text, textLength, pos, nullptr});
}

bool NKBCharacterCondition::holds(char16_t c, const nkb::AcceptedText& text) const {
  // Widened to a signed 32-bit value, c lies in 0..65535, so a limit of -1 makes CharacterGreater
  // hold for every code unit.
  const std::int32_t character = c;
  const std::int32_t p = text.pos;
  const std::int32_t v1 = conditionIntValue1();
  const std::int32_t v2 = conditionIntValue2();
  switch (static_cast<ConditionOperator>(conditionOperator())) {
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
    // With 48 and 57 this accepts '0' to '9', while the exclusive form accepts only '1' to '8'.
    // Reversed bounds never hold.
    case ConditionOperator::CharacterInRangeInclusive:
      return v1 <= character && character <= v2;
    case ConditionOperator::CharacterInRangeExclusive:
      return v1 < character && character < v2;
    // Without a string nothing matches. The search is by code unit, so either half of a surrogate
    // pair in the string matches alone.
    case ConditionOperator::CharacterInString: {
      const auto& string = conditionStringValue();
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
    // The limit here is the second integer, not the first. The count leaves out c itself: with a
    // limit of 1, this holds only while c has not yet been accepted.
    case ConditionOperator::OccurrencesLess:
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
  // Reached for codes without an enumerator; one such condition keeps its whole rule from
  // matching.
  return false;
}
