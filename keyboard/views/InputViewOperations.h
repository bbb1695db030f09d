/*
 * Turns calls made through NKBInputView into calls on the text input that the view itself inherits
 * from, so a caller needs only the interface. No state is kept here: text, selection, traits and
 * focus are set on Base and read back from it. getAutofillType is left undefined, so a derived
 * class must supply it before it can be created. Base's members are reached through this-> because
 * their names depend on the template parameter.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "keyboard/views/NKBInputView.h"
#include "platform/TextInput.h"

namespace nkb {

// The input-view operations that the single-line and the multi-line view implement alike, on top
// of their platform text input `Base` (a TextField or a TextView). Every operation is one call on
// the text input itself.
template <class Base>
class InputViewOperations : public Base, public NKBInputView {
 public:
  using Base::Base;

  void changeKeyboardType(std::int64_t type) override { this->setKeyboardType(type); }
  void changeAutocorrectionType(std::int64_t type) override { this->setAutocorrectionType(type); }
  void changeSecureTextEntry(bool secure) override { this->setSecureTextEntry(secure); }
  void changeAutocapitalizationType(std::int64_t type) override {
    this->setAutocapitalizationType(type);
  }
  void changeReturnKeyType(std::int64_t type) override { this->setReturnKeyType(type); }
  void changeAccessibilityLabel(const std::optional<std::u16string>& label) override {
    this->setAccessibilityLabel(label);
  }
  void changePlaceholder(const std::optional<std::u16string>& placeholder) override {
    this->setPlaceholder(placeholder);
  }

  void changeText(const std::optional<std::u16string>& text) override {
    // An absent text becomes an empty string here, while an absent label or placeholder is passed
    // on as absent.
    this->setText(text.value_or(std::u16string()));
  }

  void changeSelection(std::int32_t start, std::int32_t end) override {
    const platform::TextPosition beginning = this->beginningOfDocument();
    // Both ends are measured from the beginning, not from each other: 2 and 5 select the three
    // units at offsets 2, 3 and 4.
    const auto from = this->positionFromPosition(beginning, static_cast<std::int64_t>(start));
    const auto to = this->positionFromPosition(beginning, static_cast<std::int64_t>(end));
    this->setSelectedTextRange(this->textRangeFromPosition(from, to));
  }

  void requestFocus() override { this->becomeFirstResponder(); }
  void loseFocus() override { this->resignFirstResponder(); }
  void refreshInputViews() override { this->reloadInputViews(); }

  std::shared_ptr<platform::TextInputAssistantItem> getShortcut() const override {
    return this->inputAssistantItem();
  }
  std::shared_ptr<platform::View> getAccesoryView() const override {
    return this->inputAccessoryView();
  }
  const std::u16string& getText() const override { return this->text(); }
  std::size_t getTextLength() const override { return this->textLength(); }
  std::uint64_t getHashCode() const override { return this->hash(); }
};

}  // namespace nkb
