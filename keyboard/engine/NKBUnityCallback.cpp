/*
 * Forwards keyboard events to the function pointers the engine registered. Each relay checks its
 * pointer, then hands it with its arguments to one shared template, which makes the call and
 * catches whatever comes out. A caught throw goes to the reporting step, which uses the relay's
 * kind both to find its flag and to name the callback in the log. The pointers stay fixed after
 * construction, so those flags are the only state that changes.
 */
#include "keyboard/engine/NKBUnityCallback.h"

#include <iterator>
#include <string>

#include "keyboard/engine/UnityStringExchange.h"

namespace {
char* bufferFor(const std::optional<std::u16string_view>& text) {
  // Absent and empty differ here: only an absent text gives null without a conversion, while an
  // empty one is still converted.
  return text ? nkb::toUnityString(*text) : nullptr;
}

// Indexed by Kind, so the order must match that enum's.
constexpr const char* kCallbackNames[] = {
    "onTextEditUpdate",        "onAutofillUpdate",
    "onKeyboardShow",          "onKeyboardHide",
    "onKeyboardDone",          "onKeyboardNext",
    "onKeyboardCancel",        "onSpecialKeyPressed",
    "onKeyboardHeightChanged", "onHardwareKeyboardChanged",
};
// Catches a missing or extra name, but not two names swapped; a swap would compile and log the
// wrong callback.
static_assert(std::size(kCallbackNames) == NKBUnityCallback::kKinds);
}  // namespace

NKBUnityCallback::NKBUnityCallback(const nkb::EngineCallbacks& callbacks, ThrowLog throwLog)
    : callbacks_(callbacks), throwLog_(std::move(throwLog)) {}

template <class Callback, class... Args>
void NKBUnityCallback::call(Kind kind, Callback callback, Args... args) const {
  // Arguments are evaluated before this function is entered, so the try covers the engine's
  // callback but not the conversion of its text.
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
  if (callbacks_.onTextEditUpdate)
    call(Kind::TextEditUpdate, callbacks_.onTextEditUpdate, bufferFor(text), start, end);
}

void NKBUnityCallback::onTextEditUpdate(std::u16string_view first, std::u16string_view second,
                                        std::int32_t start, std::int32_t end) const {
  if (callbacks_.onTextEditUpdate) {
    // Both pieces go into one buffer, so the engine receives a single text and the caller need not
    // join them first.
    call(Kind::TextEditUpdate, callbacks_.onTextEditUpdate, nkb::toUnityString(first, second),
         start, end);
  }
}

void NKBUnityCallback::onAutofillUpdate(const std::optional<std::u16string_view>& text,
                                        std::int32_t autofillType) const {
  if (callbacks_.onAutofillUpdate)
    call(Kind::AutofillUpdate, callbacks_.onAutofillUpdate, bufferFor(text), autofillType);
}

void NKBUnityCallback::onKeyboardShow() const {
  if (callbacks_.onKeyboardShow) call(Kind::KeyboardShow, callbacks_.onKeyboardShow);
}

void NKBUnityCallback::onKeyboardHide() const {
  if (callbacks_.onKeyboardHide) call(Kind::KeyboardHide, callbacks_.onKeyboardHide);
}

void NKBUnityCallback::onKeyboardDone() const {
  if (callbacks_.onKeyboardDone) call(Kind::KeyboardDone, callbacks_.onKeyboardDone);
}

void NKBUnityCallback::onKeyboardNext() const {
  if (callbacks_.onKeyboardNext) call(Kind::KeyboardNext, callbacks_.onKeyboardNext);
}

void NKBUnityCallback::onKeyboardCancel() const {
  if (callbacks_.onKeyboardCancel) call(Kind::KeyboardCancel, callbacks_.onKeyboardCancel);
}

void NKBUnityCallback::onSpecialKeyPressed(std::int32_t code) const {
  // The pointer is named for delete, but the code is passed on unchanged and a throw is logged as
  // onSpecialKeyPressed.
  if (callbacks_.onKeyboardDelete) call(Kind::SpecialKeyPressed, callbacks_.onKeyboardDelete, code);
}

void NKBUnityCallback::onKeyboardHeightChanged(std::uint64_t heightInPixels) const {
  if (callbacks_.onKeyboardHeightChanged)
    call(Kind::KeyboardHeightChanged, callbacks_.onKeyboardHeightChanged, heightInPixels);
}

void NKBUnityCallback::onHardwareKeyboardChanged(bool connected) const {
  if (callbacks_.onHardwareKeyboardChanged)
    call(Kind::HardwareKeyboardChanged, callbacks_.onHardwareKeyboardChanged, connected);
}

// The exchange returns the flag's previous value: the first throw of a kind reads false and goes
// on to log, later ones read true and return. The flag is set even when there is no log function.
void NKBUnityCallback::reportThrow(Kind kind) const {
  // Once per kind: an engine that throws on every call would otherwise flood the log from the
  // pump. The line names the callback only, never the text it carried.
  if (threw_[static_cast<std::size_t>(kind)].exchange(true) || !throwLog_) return;
  throwLog_(std::string(kCallbackNames[static_cast<std::size_t>(kind)]) +
            " threw; the bridge goes on without it");
}
