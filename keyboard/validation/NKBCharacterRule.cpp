/*
 * Joins conditions with a logical AND and carries the action code and value to use when they all
 * hold. It only reports the match; the caller reads the action and carries it out.
 */
#include "keyboard/validation/NKBCharacterRule.h"

#include "keyboard/json/JsonValues.h"
#include "keyboard/validation/AcceptedText.h"

std::shared_ptr<NKBCharacterRule> NKBCharacterRule::initWithJSON(const nkb::JsonValue& json) {
  auto rule = std::make_shared<NKBCharacterRule>();
  rule->parseJSON(json);
  return rule;
}

void NKBCharacterRule::parseJSON(const nkb::JsonValue& json) {
  // Parsing again replaces the earlier conditions instead of adding to them.
  conditions_.clear();
  // An element that is not an object is not a condition; it is skipped.
  for (const auto& element : nkb::objectElementsForKey(json, "conditions")) {
    conditions_.push_back(NKBCharacterCondition::initWithJSON(element));
  }
  action_ = nkb::intValueForKey(json, "action");
  actionIntValue_ = nkb::intValueForKey(json, "actionIntValue");
}

bool NKBCharacterRule::areConditionsMet(char16_t c, const char16_t* text, std::int32_t textLength,
                                        std::int32_t pos,
                                        std::int32_t /*selectionStartPosition*/) const {
  return matches(c, nkb::AcceptedText{text, textLength, pos, nullptr});
}

bool NKBCharacterRule::matches(char16_t c, const nkb::AcceptedText& text) const {
  // Without this check an empty list would pass the loop and match every code unit.
  if (conditions_.empty()) return false;
  for (const auto& condition : conditions_) {
    if (!condition->holds(c, text)) return false;
  }
  return true;
}
