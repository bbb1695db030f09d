#include "keyboard/engine/NKBUnityCallback.h"

#include <iterator>
#include <string>

#include "keyboard/engine/UnityStringExchange.h"

namespace {
char* bufferFor(const std::optional<std::u16string_view>& text) {
  return text ? nkb::toUnityString(*text) : nullptr;
}

constexpr const char* kCallbackNames[] = {
    "onTextEditUpdate",        "onAutofillUpdate",
    "onKeyboardShow",          "onKeyboardHide",
    "onKeyboardDone",          "onKeyboardNext",
    "onKeyboardCancel",        "onSpecialKeyPressed",
    "onKeyboardHeightChanged", "onHardwareKeyboardChanged",
};
static_assert(std::size(kCallbackNames) == NKBUnityCallback::kKinds);
}  // namespace

NKBUnityCallback::NKBUnityCallback(
    nkb_TextEditUpdateCallback onTextEditUpdate, nkb_AutofillUpdateCallback onAutofillUpdate,
    nkb_KeyboardShowCallback onKeyboardShow, nkb_KeyboardHideCallback onKeyboardHide,
    nkb_KeyboardDoneCallback onKeyboardDone, nkb_KeyboardNextCallback onKeyboardNext,
    nkb_KeyboardCancelCallback onKeyboardCancel, nkb_SpecialKeyPressedCallback onKeyboardDelete,
    nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged,
    nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged, ThrowLog throwLog)
    : textEditUpdate_(onTextEditUpdate),
      autofillUpdate_(onAutofillUpdate),
      keyboardShow_(onKeyboardShow),
      keyboardHide_(onKeyboardHide),
      keyboardDone_(onKeyboardDone),
      keyboardNext_(onKeyboardNext),
      keyboardCancel_(onKeyboardCancel),
      specialKeyPressed_(onKeyboardDelete),
      keyboardHeightChanged_(onKeyboardHeightChanged),
      hardwareKeyboardChanged_(onHardwareKeyboardChanged),
      throwLog_(std::move(throwLog)) {}

template <class Callback, class... Args>
void NKBUnityCallback::call(Kind kind, Callback callback, Args... args) const {
  try {
    callback(args...);
  } catch (...) {
    // Whatever the engine threw is its own; the bridge must outlive it.
    reportThrow(kind);
  }
}

// Text relays check the pointer before converting, so a missing callback costs no buffer.
void NKBUnityCallback::onTextEditUpdate(const std::optional<std::u16string_view>& text,
                                        std::int32_t start, std::int32_t end) const {
  if (textEditUpdate_) call(Kind::TextEditUpdate, textEditUpdate_, bufferFor(text), start, end);
}

void NKBUnityCallback::onTextEditUpdate(std::u16string_view first, std::u16string_view second,
                                        std::int32_t start, std::int32_t end) const {
  if (textEditUpdate_) {
    call(Kind::TextEditUpdate, textEditUpdate_, nkb::toUnityString(first, second), start, end);
  }
}

void NKBUnityCallback::onAutofillUpdate(const std::optional<std::u16string_view>& text,
                                        std::int32_t autofillType) const {
  if (autofillUpdate_) call(Kind::AutofillUpdate, autofillUpdate_, bufferFor(text), autofillType);
}

void NKBUnityCallback::onKeyboardShow() const {
  if (keyboardShow_) call(Kind::KeyboardShow, keyboardShow_);
}

void NKBUnityCallback::onKeyboardHide() const {
  if (keyboardHide_) call(Kind::KeyboardHide, keyboardHide_);
}

void NKBUnityCallback::onKeyboardDone() const {
  if (keyboardDone_) call(Kind::KeyboardDone, keyboardDone_);
}

void NKBUnityCallback::onKeyboardNext() const {
  if (keyboardNext_) call(Kind::KeyboardNext, keyboardNext_);
}

void NKBUnityCallback::onKeyboardCancel() const {
  if (keyboardCancel_) call(Kind::KeyboardCancel, keyboardCancel_);
}

void NKBUnityCallback::onSpecialKeyPressed(std::int32_t code) const {
  if (specialKeyPressed_) call(Kind::SpecialKeyPressed, specialKeyPressed_, code);
}

void NKBUnityCallback::onKeyboardHeightChanged(std::uint64_t heightInPixels) const {
  if (keyboardHeightChanged_)
    call(Kind::KeyboardHeightChanged, keyboardHeightChanged_, heightInPixels);
}

void NKBUnityCallback::onHardwareKeyboardChanged(bool connected) const {
  if (hardwareKeyboardChanged_)
    call(Kind::HardwareKeyboardChanged, hardwareKeyboardChanged_, connected);
}

void NKBUnityCallback::reportThrow(Kind kind) const {
  // Once per kind: an engine that throws on every call would otherwise flood the log from the
  // pump. The line names the callback only, never the text it carried.
  if (threw_[static_cast<std::size_t>(kind)].exchange(true) || !throwLog_) return;
  throwLog_(std::string(kCallbackNames[static_cast<std::size_t>(kind)]) +
            " threw; the bridge goes on without it");
}
