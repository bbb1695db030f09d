#include "keyboard/engine/NKBUnityCallback.h"

#include "keyboard/engine/UnityStringExchange.h"

namespace {
char* bufferFor(const std::optional<std::u16string_view>& text) {
  return text ? nkb::toUnityString(*text) : nullptr;
}
}  // namespace

// A missing callback costs no buffer, and a silenced one neither: texts are converted inside the
// guarded call.
void NKBUnityCallback::onTextEditUpdate(const std::optional<std::u16string_view>& text,
                                        std::int32_t start, std::int32_t end) const {
  if (const auto callback = callbacks_.onTextEditUpdate) {
    guard_.call("onTextEditUpdate", [&] { callback(bufferFor(text), start, end); });
  }
}

void NKBUnityCallback::onTextEditUpdate(std::u16string_view first, std::u16string_view second,
                                        std::int32_t start, std::int32_t end) const {
  if (const auto callback = callbacks_.onTextEditUpdate) {
    guard_.call("onTextEditUpdate",
                [&] { callback(nkb::toUnityString(first, second), start, end); });
  }
}

void NKBUnityCallback::onAutofillUpdate(const std::optional<std::u16string_view>& text,
                                        std::int32_t autofillType) const {
  if (const auto callback = callbacks_.onAutofillUpdate) {
    guard_.call("onAutofillUpdate", [&] { callback(bufferFor(text), autofillType); });
  }
}

void NKBUnityCallback::onKeyboardShow() const {
  if (const auto callback = callbacks_.onKeyboardShow) guard_.call("onKeyboardShow", callback);
}

void NKBUnityCallback::onKeyboardHide() const {
  if (const auto callback = callbacks_.onKeyboardHide) guard_.call("onKeyboardHide", callback);
}

void NKBUnityCallback::onKeyboardDone() const {
  if (const auto callback = callbacks_.onKeyboardDone) guard_.call("onKeyboardDone", callback);
}

void NKBUnityCallback::onKeyboardNext() const {
  if (const auto callback = callbacks_.onKeyboardNext) guard_.call("onKeyboardNext", callback);
}

void NKBUnityCallback::onKeyboardCancel() const {
  if (const auto callback = callbacks_.onKeyboardCancel) guard_.call("onKeyboardCancel", callback);
}

void NKBUnityCallback::onSpecialKeyPressed(std::int32_t code) const {
  if (const auto callback = callbacks_.onKeyboardDelete) {
    guard_.call("onSpecialKeyPressed", [&] { callback(code); });
  }
}

void NKBUnityCallback::onKeyboardHeightChanged(std::uint64_t heightInPixels) const {
  if (const auto callback = callbacks_.onKeyboardHeightChanged) {
    guard_.call("onKeyboardHeightChanged", [&] { callback(heightInPixels); });
  }
}

void NKBUnityCallback::onHardwareKeyboardChanged(bool connected) const {
  if (const auto callback = callbacks_.onHardwareKeyboardChanged) {
    guard_.call("onHardwareKeyboardChanged", [&] { callback(connected); });
  }
}
