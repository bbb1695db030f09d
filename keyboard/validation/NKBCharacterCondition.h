#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/JsonReader.h"

namespace nkb {
struct AcceptedText;
}

// Codes of "conditionOperator". Any other code (negative ones included) is never met.
enum class ConditionOperator : std::int32_t {
  CharacterEqual = 0,
  CharacterLess = 1,
  CharacterLessOrEqual = 2,
  CharacterGreater = 3,
  CharacterGreaterOrEqual = 4,
  CharacterInRangeInclusive = 5,
  CharacterInRangeExclusive = 6,
  CharacterInString = 7,
  PositionEqual = 8,
  PositionLess = 9,
  PositionLessOrEqual = 10,
  PositionGreater = 11,
  PositionGreaterOrEqual = 12,
  PositionInRangeInclusive = 13,
  PositionInRangeExclusive = 14,
  OccurrencesLess = 15,
  OccurrencesLessOrEqual = 16,
  OccurrencesGreater = 17,
  OccurrencesGreaterOrEqual = 18,
  SameAsPrevious = 19,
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
