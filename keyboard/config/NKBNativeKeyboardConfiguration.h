#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/JsonReader.h"

#include "keyboard/validation/NKBCharacterValidator.h"
#include "keyboard/validation/ValidationCodes.h"

// The keyboard configuration of one show request, read from its JSON object. Every field
// defaults to 0, false or none; absent or mistyped keys keep the default.
class NKBNativeKeyboardConfiguration {
 public:
  // A top-level value that is not an object reads as the empty object.
  static std::shared_ptr<NKBNativeKeyboardConfiguration> initWithJSON(const nkb::JsonValue& json);
  // Parses a configuration text as the engine hands it over: UTF-8, where bytes that are not
  // UTF-8 read as U+FFFD (so no conversion to UTF-16 and back is needed first). None when it
  // does not parse. `reader` is the platform's; its rule set is read with the same one.
  static std::shared_ptr<const NKBNativeKeyboardConfiguration> fromJSONText(
      std::string_view utf8, const nkb::JsonReader& reader);
  void parseJSON(const nkb::JsonValue& json);

  std::int32_t keyboardType() const { return keyboardType_; }
  void setKeyboardType(std::int32_t value) { keyboardType_ = value; }
  // Read from their codes when parsed (see ValidationCodes.h for the codes nkb.h does not name).
  nkb::ValidationMode characterValidation() const { return characterValidation_; }
  void setCharacterValidation(nkb::ValidationMode value) { characterValidation_ = value; }
  nkb_LineType lineType() const { return lineType_; }
  void setLineType(nkb_LineType value) { lineType_ = value; }
  std::int32_t autocapitalizationType() const { return autocapitalizationType_; }
  void setAutocapitalizationType(std::int32_t value) { autocapitalizationType_ = value; }
  std::int64_t autofillType() const { return autofillType_; }
  void setAutofillType(std::int64_t value) { autofillType_ = value; }
  std::int32_t returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(std::int32_t value) { returnKeyType_ = value; }
  bool autocorrection() const { return autocorrection_; }
  void setAutocorrection(bool value) { autocorrection_ = value; }
  bool secure() const { return secure_; }
  void setSecure(bool value) { secure_ = value; }
  bool richTextEditing() const { return richTextEditing_; }
  void setRichTextEditing(bool value) { richTextEditing_ = value; }
  bool emojisAllowed() const { return emojisAllowed_; }
  void setEmojisAllowed(bool value) { emojisAllowed_ = value; }
  bool hasNext() const { return hasNext_; }
  void setHasNext(bool value) { hasNext_ = value; }
  std::int32_t characterLimit() const { return characterLimit_; }
  void setCharacterLimit(std::int32_t value) { characterLimit_ = value; }
  // The field's accessible name ("label") and its hint ("placeholder"), which a screen reader
  // reads for the hidden input; none when absent or not a string.
  const std::optional<std::u16string>& label() const { return label_; }
  void setLabel(std::optional<std::u16string> value) { label_ = std::move(value); }
  const std::optional<std::u16string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::u16string> value) { placeholder_ = std::move(value); }
  const std::shared_ptr<NKBCharacterValidator>& characterValidator() const {
    return characterValidator_;
  }
  void setCharacterValidator(std::shared_ptr<NKBCharacterValidator> value) {
    characterValidator_ = std::move(value);
  }

 private:
  std::int32_t keyboardType_ = 0;
  nkb::ValidationMode characterValidation_ = NKB_VALIDATION_NONE;
  nkb_LineType lineType_ = NKB_LINE_TYPE_SINGLE_LINE;
  std::int32_t autocapitalizationType_ = 0;
  std::int64_t autofillType_ = 0;
  std::int32_t returnKeyType_ = 0;
  bool autocorrection_ = false;
  bool secure_ = false;
  bool richTextEditing_ = false;
  bool emojisAllowed_ = false;
  bool hasNext_ = false;
  std::int32_t characterLimit_ = 0;
  std::optional<std::u16string> label_;
  std::optional<std::u16string> placeholder_;
  std::shared_ptr<NKBCharacterValidator> characterValidator_;
};
