#include "keyboard/config/NKBNativeKeyboardConfiguration.h"

#include <string>

#include "keyboard/json/JsonText.h"
#include "keyboard/json/JsonValues.h"
#include "keyboard/text/Utf.h"

std::shared_ptr<NKBNativeKeyboardConfiguration> NKBNativeKeyboardConfiguration::initWithJSON(
    const nkb::JsonValue& json) {
  auto configuration = std::make_shared<NKBNativeKeyboardConfiguration>();
  configuration->parseJSON(json);
  return configuration;
}

std::shared_ptr<const NKBNativeKeyboardConfiguration> NKBNativeKeyboardConfiguration::fromJSONText(
    std::string_view utf8, const nkb::JsonReader& reader) {
  // The engine's bytes that are not UTF-8 read as U+FFFD, as in every other text it hands over;
  // the JSON parser itself would refuse a string holding one.
  std::string repaired;
  if (!nkb::isWellFormedUtf8(utf8)) {
    repaired = nkb::wellFormedUtf8(utf8);
    utf8 = repaired;
  }
  const auto parsed = nkb::parseJsonText(utf8, reader);
  if (!parsed) return nullptr;
  return initWithJSON(nkb::JsonValue(*parsed));
}

void NKBNativeKeyboardConfiguration::parseJSON(const nkb::JsonValue& json) {
  // Every lookup below reads a value that is not an object as the empty object.
  keyboardType_ = nkb::intValueForKey(json, "keyboardType");
  characterValidation_ =
      nkb::validationModeForCode(nkb::intValueForKey(json, "characterValidation"));
  lineType_ = nkb::lineTypeForCode(nkb::intValueForKey(json, "lineType"));
  autocapitalizationType_ = nkb::intValueForKey(json, "autocapitalizationType");
  autofillType_ = nkb::intValueForKey(json, "autofillType");
  returnKeyType_ = nkb::intValueForKey(json, "returnKeyType");
  autocorrection_ = nkb::boolValueForKey(json, "autocorrection");
  secure_ = nkb::boolValueForKey(json, "secure");
  richTextEditing_ = nkb::boolValueForKey(json, "richTextEditing");
  emojisAllowed_ = nkb::boolValueForKey(json, "emojisAllowed");
  hasNext_ = nkb::boolValueForKey(json, "hasNext");
  characterLimit_ = nkb::intValueForKey(json, "characterLimit");
  label_ = nkb::stringValueForKey(json, "label");
  placeholder_ = nkb::stringValueForKey(json, "placeholder");

  // Never a rule set that this configuration's own text did not describe.
  characterValidator_ = nullptr;
  const auto rules = nkb::member(json, "characterValidatorJSON");
  if (rules && rules->isString()) {
    // The rule set's text is read by the reader that read this one.
    characterValidator_ =
        NKBCharacterValidator::fromJSONText(rules->string(), json.document().reader());
  }
}
