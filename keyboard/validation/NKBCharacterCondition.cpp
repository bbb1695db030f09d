#include "keyboard/validation/NKBCharacterCondition.h"

#include "keyboard/json/JsonValues.h"
#include "keyboard/validation/RuleEvaluation.h"

std::shared_ptr<NKBCharacterCondition> NKBCharacterCondition::initWithJSON(
    const nlohmann::json& json) {
  auto condition = std::make_shared<NKBCharacterCondition>();
  condition->parseJSON(json);
  return condition;
}

void NKBCharacterCondition::parseJSON(const nlohmann::json& json) {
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
