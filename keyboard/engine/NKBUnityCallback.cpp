#include "keyboard/engine/NKBUnityCallback.h"

#include "keyboard/engine/UnityStringExchange.h"

namespace {
char* bufferFor(const std::optional<std::u16string_view>& text) {
  return text ? nkb::toUnityString(*text) : nullptr;
}
}  // namespace

NKBUnityCallback::NKBUnityCallback(
    nkb_TextEditUpdateCallback onTextEditUpdate, nkb_AutofillUpdateCallback onAutofillUpdate,
    nkb_KeyboardShowCallback onKeyboardShow, nkb_KeyboardHideCallback onKeyboardHide,
    nkb_KeyboardDoneCallback onKeyboardDone, nkb_KeyboardNextCallback onKeyboardNext,
    nkb_KeyboardCancelCallback onKeyboardCancel, nkb_SpecialKeyPressedCallback onKeyboardDelete,
    nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged,
    nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged)
    : textEditUpdate_(onTextEditUpdate),
      autofillUpdate_(onAutofillUpdate),
      keyboardShow_(onKeyboardShow),
      keyboardHide_(onKeyboardHide),
      keyboardDone_(onKeyboardDone),
      keyboardNext_(onKeyboardNext),
      keyboardCancel_(onKeyboardCancel),
      specialKeyPressed_(onKeyboardDelete),
      keyboardHeightChanged_(onKeyboardHeightChanged),
      hardwareKeyboardChanged_(onHardwareKeyboardChanged) {}

// Text relays check the pointer before converting, so a missing callback costs no buffer.
void NKBUnityCallback::onTextEditUpdate(const std::optional<std::u16string_view>& text,
                                        std::int32_t start, std::int32_t end) const {
  if (textEditUpdate_) textEditUpdate_(bufferFor(text), start, end);
}

void NKBUnityCallback::onAutofillUpdate(const std::optional<std::u16string_view>& text,
                                        std::int32_t autofillType) const {
  if (autofillUpdate_) autofillUpdate_(bufferFor(text), autofillType);
}

void NKBUnityCallback::onKeyboardShow() const {
  if (keyboardShow_) keyboardShow_();
}

void NKBUnityCallback::onKeyboardHide() const {
  if (keyboardHide_) keyboardHide_();
}

void NKBUnityCallback::onKeyboardDone() const {
  if (keyboardDone_) keyboardDone_();
}

void NKBUnityCallback::onKeyboardNext() const {
  if (keyboardNext_) keyboardNext_();
}

void NKBUnityCallback::onKeyboardCancel() const {
  if (keyboardCancel_) keyboardCancel_();
}

void NKBUnityCallback::onSpecialKeyPressed(std::int32_t code) const {
  if (specialKeyPressed_) specialKeyPressed_(code);
}

void NKBUnityCallback::onKeyboardHeightChanged(std::uint64_t heightInPixels) const {
  if (keyboardHeightChanged_) keyboardHeightChanged_(heightInPixels);
}

void NKBUnityCallback::onHardwareKeyboardChanged(bool connected) const {
  if (hardwareKeyboardChanged_) hardwareKeyboardChanged_(connected);
}
