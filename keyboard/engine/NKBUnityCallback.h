#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "keyboard/engine/CallbackGuard.h"
#include "keyboard/engine/EngineCallbacks.h"
#include "nkb/nkb.h"

// The engine's ten callbacks and one relay per callback. Relays run on the main thread; a
// callback the engine left null is simply not called. Text goes out as a fresh malloc'ed UTF-8
// buffer per call, owned by the engine.
//
// Every callback goes through `guard` (CallbackGuard.h): a throw stops there, and a silenced
// guard calls nothing.
class NKBUnityCallback {
 public:
  NKBUnityCallback(const nkb::EngineCallbacks& callbacks, const CallbackGuard& guard)
      : callbacks_(callbacks), guard_(guard) {}

  // An absent text reaches the engine as a null pointer.
  void onTextEditUpdate(const std::optional<std::u16string_view>& text, std::int32_t start,
                        std::int32_t end) const;
  // The same for a text in two pieces, first followed by second.
  void onTextEditUpdate(std::u16string_view first, std::u16string_view second, std::int32_t start,
                        std::int32_t end) const;
  void onAutofillUpdate(const std::optional<std::u16string_view>& text,
                        std::int32_t autofillType) const;
  void onKeyboardShow() const;
  void onKeyboardHide() const;
  void onKeyboardDone() const;
  void onKeyboardNext() const;
  void onKeyboardCancel() const;
  void onSpecialKeyPressed(std::int32_t code) const;
  void onKeyboardHeightChanged(std::uint64_t heightInPixels) const;
  void onHardwareKeyboardChanged(bool connected) const;

 private:
  // Read-only after construction, so relays need no lock.
  const nkb::EngineCallbacks callbacks_;
  const CallbackGuard& guard_;
};
