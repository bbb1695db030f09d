/*
 * Maps a code unit to its replacement by trying rules in order and falling back to a default
 * action. Alongside the rules it holds a compiled form built from the same rules and default
 * action, so each change to them here ends by rebuilding it. Evaluation in this class walks the
 * rules themselves and does not consult the compiled form.
 */
#include "keyboard/validation/NKBCharacterValidator.h"

#include "keyboard/json/JsonText.h"
#include "keyboard/json/JsonValues.h"
#include "keyboard/validation/AcceptedText.h"
#include "keyboard/validation/ActionResult.h"
#include "keyboard/validation/fast/CompiledRuleSet.h"

NKBCharacterValidator::NKBCharacterValidator() {
  // Builds the compiled form for the empty rule set too, so it matches the fields before anything
  // is parsed or set.
  recompile();
}

// Defined here, where CompiledRuleSet is a complete type, because the unique_ptr member must be
// able to delete it.
NKBCharacterValidator::~NKBCharacterValidator() = default;

std::shared_ptr<NKBCharacterValidator> NKBCharacterValidator::initWithJSON(
    const nkb::JsonValue& json) {
  auto ruleSet = std::make_shared<NKBCharacterValidator>();
  ruleSet->parseJSON(json);
  return ruleSet;
}

std::shared_ptr<NKBCharacterValidator> NKBCharacterValidator::fromJSONText(
    std::string_view utf8, const nkb::JsonReader& reader) {
  const auto parsed = nkb::parseJsonText(utf8, reader);
  if (!parsed) return nullptr;
  return initWithJSON(nkb::JsonValue(*parsed));
}

void NKBCharacterValidator::parseJSON(const nkb::JsonValue& json) {
  rules_.clear();
  // An element that is not an object is not a rule; it is skipped.
  for (const auto& element : nkb::objectElementsForKey(json, "rules")) {
    rules_.push_back(NKBCharacterRule::initWithJSON(element));
  }
  otherCharacterAction_ = nkb::intValueForKey(json, "otherCharacterAction");
  otherCharacterActionIntValue_ = nkb::intValueForKey(json, "otherCharacterActionIntValue");
  // Must come last, since the build reads the rules and both default-action fields.
  recompile();
}

char16_t NKBCharacterValidator::validate(char16_t c, const char16_t* text, std::int32_t textLength,
                                         std::int32_t pos,
                                         std::int32_t /*selectionStartPosition*/) const {
  return apply(c, nkb::AcceptedText{text, textLength, pos, nullptr});
}

char16_t NKBCharacterValidator::apply(char16_t c, const nkb::AcceptedText& text) const {
  // Order matters: if two rules match c, only the earlier one's action runs, and its result is not
  // passed on to later rules.
  for (const auto& rule : rules_) {
    if (rule->matches(c, text)) {
      return executeAction(c, rule->action(), rule->actionIntValue());
    }
  }
  return executeAction(c, otherCharacterAction_, otherCharacterActionIntValue_);
}

char16_t NKBCharacterValidator::executeAction(char16_t c, std::int32_t action,
                                              std::int32_t actionValue) {
  return nkb::actionResult(c, action, actionValue);
}

void NKBCharacterValidator::setOtherCharacterAction(std::int32_t value) {
  otherCharacterAction_ = value;
  recompile();
}

void NKBCharacterValidator::setOtherCharacterActionIntValue(std::int32_t value) {
  otherCharacterActionIntValue_ = value;
  recompile();
}

void NKBCharacterValidator::setRules(std::vector<std::shared_ptr<const NKBCharacterRule>> value) {
  // Matching dereferences each entry unchecked, so nulls must go before the list is stored.
  std::erase(value, nullptr);
  rules_ = std::move(value);
  recompile();
}

void NKBCharacterValidator::recompile() {
  // The assignment destroys the previous compiled form, so a pointer obtained earlier from
  // compiled() dangles after any setter or parse.
  compiled_ =
      nkb::CompiledRuleSet::build(rules_, otherCharacterAction_, otherCharacterActionIntValue_);
}
