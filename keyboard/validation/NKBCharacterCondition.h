#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/JsonReader.h"
#include "nkb/nkb.h"

namespace nkb {
struct AcceptedText;
}

// Codes of "conditionOperator", the C interface's. Any other code (negative ones included) is
// never met.
enum class ConditionOperator : std::int32_t {
  CharacterEqual = NKB_CONDITION_CHARACTER_EQUAL,
  CharacterLess = NKB_CONDITION_CHARACTER_LESS,
  CharacterLessOrEqual = NKB_CONDITION_CHARACTER_LESS_OR_EQUAL,
  CharacterGreater = NKB_CONDITION_CHARACTER_GREATER,
  CharacterGreaterOrEqual = NKB_CONDITION_CHARACTER_GREATER_OR_EQUAL,
  CharacterInRangeInclusive = NKB_CONDITION_CHARACTER_IN_RANGE_INCLUSIVE,
  CharacterInRangeExclusive = NKB_CONDITION_CHARACTER_IN_RANGE_EXCLUSIVE,
  CharacterInString = NKB_CONDITION_CHARACTER_IN_STRING,
  PositionEqual = NKB_CONDITION_POSITION_EQUAL,
  PositionLess = NKB_CONDITION_POSITION_LESS,
  PositionLessOrEqual = NKB_CONDITION_POSITION_LESS_OR_EQUAL,
  PositionGreater = NKB_CONDITION_POSITION_GREATER,
  PositionGreaterOrEqual = NKB_CONDITION_POSITION_GREATER_OR_EQUAL,
  PositionInRangeInclusive = NKB_CONDITION_POSITION_IN_RANGE_INCLUSIVE,
  PositionInRangeExclusive = NKB_CONDITION_POSITION_IN_RANGE_EXCLUSIVE,
  OccurrencesLess = NKB_CONDITION_OCCURRENCES_LESS,
  OccurrencesLessOrEqual = NKB_CONDITION_OCCURRENCES_LESS_OR_EQUAL,
  OccurrencesGreater = NKB_CONDITION_OCCURRENCES_GREATER,
  OccurrencesGreaterOrEqual = NKB_CONDITION_OCCURRENCES_GREATER_OR_EQUAL,
  SameAsPrevious = NKB_CONDITION_SAME_AS_PREVIOUS,
};

// One test of a code unit c, of its position p, or of the text accepted before it.
// Character operators compare c with conditionIntValue1 (and conditionIntValue2 for ranges),
// position operators compare p likewise, occurrence operators compare the number of code units
// equal to c in text[0 .. textLength-1] with conditionIntValue2.
class NKBCharacterCondition {
 public:
  // Reads "conditionOperator", "conditionIntValue1", "conditionIntValue2" and
  // "conditionStringValue"; absent or mistyped values read as 0 / no string.
  static std::shared_ptr<NKBCharacterCondition> initWithJSON(const nkb::JsonValue& json);
  void parseJSON(const nkb::JsonValue& json);

  // The text is read only below textLength (occurrences) and at pos - 1 (SameAsPrevious);
  // the caller keeps 0 <= pos <= textLength. The selection start is accepted and unused.
  bool isConditionMet(char16_t c, const char16_t* text, std::int32_t textLength, std::int32_t pos,
                      std::int32_t selectionStartPosition) const;
  // Whether the condition holds for c after `text`.
  bool holds(char16_t c, const nkb::AcceptedText& text) const;

  std::int32_t conditionOperator() const { return conditionOperator_; }
  void setConditionOperator(std::int32_t value) { conditionOperator_ = value; }
  std::int32_t conditionIntValue1() const { return conditionIntValue1_; }
  void setConditionIntValue1(std::int32_t value) { conditionIntValue1_ = value; }
  std::int32_t conditionIntValue2() const { return conditionIntValue2_; }
  void setConditionIntValue2(std::int32_t value) { conditionIntValue2_ = value; }
  const std::optional<std::u16string>& conditionStringValue() const {
    return conditionStringValue_;
  }
  void setConditionStringValue(std::optional<std::u16string> value) {
    conditionStringValue_ = std::move(value);
  }

 private:
  std::int32_t conditionOperator_ = 0;
  std::int32_t conditionIntValue1_ = 0;
  std::int32_t conditionIntValue2_ = 0;
  std::optional<std::u16string> conditionStringValue_;
};
