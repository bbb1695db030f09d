/*
 * Mirrors one toolkit input into its page element, which each call addresses by the peer's id. A
 * change notice carries no details, so the handlers read the current state from the input and send
 * it whole through the send helpers. The constructor uses the same helpers for the first state,
 * and focus and composition changes send the text before their own call.
 */
#include "platform/web/DomTextInputPeer.h"

#include <optional>
#include <string>

#include "platform/TextInput.h"
#include "platform/web/PageFunctions.h"

namespace platform::web {

DomTextInputPeer::DomTextInputPeer(std::int32_t id, TextInput& input, bool multiline)
    : id_(id), input_(&input) {
  // The element must exist before the calls below, which name it by id.
  nkb_web_create_input(id_, multiline ? 1 : 0);
  sendTraits(input);
  sendText(input);
  // Skipped when there is nothing to describe; a later notice sends unconditionally, so clearing a
  // label or placeholder also reaches the page.
  if (input.accessibilityLabel() || input.placeholder()) sendDescription(input);
  if (input.fieldRect()) sendFieldRect(input);
}

DomTextInputPeer::~DomTextInputPeer() {
  nkb_web_remove_input(id_);
}

void DomTextInputPeer::textDidChange(TextInput& input) {
  sendText(input);
}

void DomTextInputPeer::sendText(const TextInput& input) {
  const std::u16string& text = input.text();
  const TextRange selection = input.selectedTextRange();
  // Length and offsets count UTF-16 code units: "a" plus one emoji beyond U+FFFF has length 3.
  nkb_web_set_text(id_, text.data(), static_cast<std::int32_t>(text.size()), selection.start.offset,
                   selection.end.offset);
}

void DomTextInputPeer::selectionDidChange(TextInput& input) {
  const TextRange selection = input.selectedTextRange();
  nkb_web_set_selection(id_, selection.start.offset, selection.end.offset);
}

void DomTextInputPeer::traitsDidChange(TextInput& input) {
  sendTraits(input);
}

void DomTextInputPeer::descriptionDidChange(TextInput& input) {
  sendDescription(input);
}

void DomTextInputPeer::sendDescription(const TextInput& input) {
  const std::optional<std::u16string>& label = input.accessibilityLabel();
  const std::optional<std::u16string>& placeholder = input.placeholder();
  // A length of -1 means none, which keeps an absent label distinct from an empty one of length 0.
  nkb_web_set_description(id_, label ? label->data() : nullptr,
                          label ? static_cast<std::int32_t>(label->size()) : -1,
                          placeholder ? placeholder->data() : nullptr,
                          placeholder ? static_cast<std::int32_t>(placeholder->size()) : -1);
}

void DomTextInputPeer::fieldRectDidChange(TextInput& input) {
  sendFieldRect(input);
}

// The toolkit's points are the page's CSS pixels.
void DomTextInputPeer::sendFieldRect(const TextInput& input) {
  // Without a rectangle this sends Rect{}, relying on its width or height being 0, which the page
  // takes as none.
  const Rect rect = input.fieldRect().value_or(Rect{});
  nkb_web_set_field_rect(id_, rect.x, rect.y, rect.width, rect.height);
}

void DomTextInputPeer::sendTraits(const TextInput& input) {
  const std::optional<std::string>& contentType = input.textContentType();
  nkb_web_set_traits(id_, static_cast<std::int32_t>(input.keyboardType()),
                     static_cast<std::int32_t>(input.autocorrectionType()),
                     static_cast<std::int32_t>(input.autocapitalizationType()),
                     static_cast<std::int32_t>(input.returnKeyType()),
                     input.isSecureTextEntry() ? 1 : 0,
                     contentType ? contentType->c_str() : nullptr);
}

void DomTextInputPeer::didBecomeFirstResponder(TextInput& input) {
  // Sent before the focus call, so the element has the current text and selection when it gains
  // focus.
  showChanges(input);
  nkb_web_focus(id_);
}

void DomTextInputPeer::didResignFirstResponder(TextInput&) {
  nkb_web_blur(id_);
}

// The page keeps no record of the composition: it hears the text the toolkit holds, and then that
// the toolkit ended it.
void DomTextInputPeer::markedTextDidChange(TextInput& input) {
  // The text goes first because ending the composition makes the page show the toolkit's text.
  sendText(input);
  nkb_web_end_composition(id_);
}

void DomTextInputPeer::inputViewsDidReload(TextInput& input) {
  sendTraits(input);
}

}  // namespace platform::web
