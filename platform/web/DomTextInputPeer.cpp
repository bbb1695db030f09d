#include "platform/web/DomTextInputPeer.h"

#include <optional>
#include <string>

#include "platform/TextInput.h"
#include "platform/web/PageFunctions.h"

namespace platform::web {

DomTextInputPeer::DomTextInputPeer(std::int32_t id, TextInput& input, bool multiline)
    : id_(id), input_(&input) {
  nkb_web_create_input(id_, multiline ? 1 : 0);
  sendTraits(input);
  sendText(input);
  if (input.fieldRect()) sendFieldRect(input);
}

DomTextInputPeer::~DomTextInputPeer() {
  nkb_web_remove_input(id_);
}

void DomTextInputPeer::textDidChange(TextInput& input) {
  sendText(input);
}

void DomTextInputPeer::sendText(const TextInput& input) {
  shownText_ = input.text();
  shownSelection_ = input.selectedTextRange();
  nkb_web_set_text(id_, shownText_.data(), static_cast<std::int32_t>(shownText_.size()),
                   shownSelection_.start.offset, shownSelection_.end.offset);
}

void DomTextInputPeer::selectionDidChange(TextInput& input) {
  shownSelection_ = input.selectedTextRange();
  nkb_web_set_selection(id_, shownSelection_.start.offset, shownSelection_.end.offset);
}

void DomTextInputPeer::traitsDidChange(TextInput& input) {
  sendTraits(input);
}

void DomTextInputPeer::fieldRectDidChange(TextInput& input) {
  sendFieldRect(input);
}

// The toolkit's points are the page's CSS pixels.
void DomTextInputPeer::sendFieldRect(const TextInput& input) {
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
  showChanges(input);
  nkb_web_focus(id_);
}

void DomTextInputPeer::didResignFirstResponder(TextInput&) {
  nkb_web_blur(id_);
}

void DomTextInputPeer::markedTextDidChange(TextInput&) {
  nkb_web_end_composition(id_);
}

void DomTextInputPeer::inputViewsDidReload(TextInput& input) {
  sendTraits(input);
}

void DomTextInputPeer::userShowed(std::u16string text, TextRange selection) {
  shownText_ = std::move(text);
  shownSelection_ = selection;
}

void DomTextInputPeer::showChanges(const TextInput& input) {
  if (input.text() != shownText_) {
    sendText(input);
  } else if (input.selectedTextRange() != shownSelection_) {
    shownSelection_ = input.selectedTextRange();
    nkb_web_set_selection(id_, shownSelection_.start.offset, shownSelection_.end.offset);
  }
}

}  // namespace platform::web
