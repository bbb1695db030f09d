#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/JsonReader.h"
#include "nkb/nkb.h"

#include "keyboard/validation/NKBCharacterCondition.h"

// Codes of "action" and "otherCharacterAction", the C interface's. Any other code leaves the
// character unchanged.
enum class CharacterAction : std::int32_t {
  Allow = NKB_ACTION_ALLOW,
  Block = NKB_ACTION_BLOCK,
  ToUpperCase = NKB_ACTION_TO_UPPER_CASE,
  ToLowerCase = NKB_ACTION_TO_LOWER_CASE,
  Replace = NKB_ACTION_REPLACE,
};

// An ordered list of conditions and the action taken when all of them hold. A rule without
// conditions never matches.
class NKBCharacterRule {
 public:
  // Reads "conditions", "action" and "actionIntValue"; mistyped values read as absent.
  static std::shared_ptr<NKBCharacterRule> initWithJSON(const nkb::JsonValue& json);
  void parseJSON(const nkb::JsonValue& json);

  // True when the rule has at least one condition and every condition holds (evaluated in
  // order, stopping at the first that fails).
  bool areConditionsMet(char16_t c, const char16_t* text, std::int32_t textLength, std::int32_t pos,
                        std::int32_t selectionStartPosition) const;
  // The same after `text`, whose counts may be kept (AcceptedText.h).
  bool matches(char16_t c, const nkb::AcceptedText& text) const;

  std::int32_t action() const { return action_; }
  void setAction(std::int32_t value) { action_ = value; }
  std::int32_t actionIntValue() const { return actionIntValue_; }
  void setActionIntValue(std::int32_t value) { actionIntValue_ = value; }
  const std::vector<std::shared_ptr<const NKBCharacterCondition>>& conditions() const {
    return conditions_;
  }
  // Null entries are not conditions and are left out.
  void setConditions(std::vector<std::shared_ptr<const NKBCharacterCondition>> value) {
    std::erase(value, nullptr);
    conditions_ = std::move(value);
  }

 private:
  std::int32_t action_ = 0;
  std::int32_t actionIntValue_ = 0;
  std::vector<std::shared_ptr<const NKBCharacterCondition>> conditions_;
};
