#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/TextInputAssistantItem.h"
#include "platform/View.h"

// A hidden input view as the bridge handles it, whichever kind it is. Main thread only.
class NKBInputView {
 public:
  virtual ~NKBInputView() = default;

  // Keyboard traits, as the platform's values.
  virtual void changeKeyboardType(std::int64_t keyboardType) = 0;
  virtual void changeAutocorrectionType(std::int64_t autocorrectionType) = 0;
  virtual void changeSecureTextEntry(bool secureTextEntry) = 0;
  virtual void changeAutocapitalizationType(std::int64_t autocapitalizationType) = 0;
  virtual void changeReturnKeyType(std::int64_t returnKeyType) = 0;
  // What a screen reader says of the view: the field's name and its hint (none for neither).
  virtual void changeAccessibilityLabel(const std::optional<std::u16string>& label) = 0;
  virtual void changePlaceholder(const std::optional<std::u16string>& placeholder) = 0;

  // Replaces the whole text (an absent text empties the view) without raising an edit notice.
  virtual void changeText(const std::optional<std::u16string>& text) = 0;
  // Selects from `start` to `end` code units after the beginning of the text, unchecked: an
  // offset outside the text hands an absent range to the text input.
  virtual void changeSelection(std::int32_t start, std::int32_t end) = 0;

  // Focus requests; the platform's answer is not reported.
  virtual void requestFocus() = 0;
  virtual void loseFocus() = 0;
  // Applies traits changed while the view holds the focus.
  virtual void refreshInputViews() = 0;

  virtual std::shared_ptr<platform::TextInputAssistantItem> getShortcut() const = 0;
  virtual std::shared_ptr<platform::View> getAccesoryView() const = 0;
  virtual const std::u16string& getText() const = 0;
  // The text's length in code units, without gathering the text into one string.
  virtual std::size_t getTextLength() const = 0;
  virtual std::int64_t getAutofillType() const = 0;
  // The view's identity hash: stable for the view, distinct between live views, and equal to the
  // hash of the text input that the platform hands to a delegate.
  virtual std::uint64_t getHashCode() const = 0;
};
