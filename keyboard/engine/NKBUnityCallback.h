#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/engine/EngineCallbacks.h"
#include "nkb/nkb.h"

// The engine's ten callbacks and one relay per callback. Relays run on the main thread; a
// callback the engine left null is simply not called. Text goes out as a fresh malloc'ed UTF-8
// buffer per call, owned by the engine.
//
// A callback that throws (a C++ engine, or a binding whose runtime lets an exception through)
// is stopped here: the relay returns as if the callback had, so the update pump and the
// hardware-keyboard poll that called it go on. The first throw of each callback is logged.
class NKBUnityCallback {
 public:
  static constexpr std::size_t kKinds = 10;
  // Where the one line about a callback that threw goes (the system log, as the bridge sets it).
  using ThrowLog = std::function<void(const std::string& line)>;

  explicit NKBUnityCallback(const nkb::EngineCallbacks& callbacks, ThrowLog throwLog = nullptr);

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
  enum class Kind : std::size_t {
    TextEditUpdate,
    AutofillUpdate,
    KeyboardShow,
    KeyboardHide,
    KeyboardDone,
    KeyboardNext,
    KeyboardCancel,
    SpecialKeyPressed,
    KeyboardHeightChanged,
    HardwareKeyboardChanged,
  };

  template <class Callback, class... Args>
  void call(Kind kind, Callback callback, Args... args) const;
  void reportThrow(Kind kind) const;

  // Read-only after construction, so relays need no lock.
  const nkb::EngineCallbacks callbacks_;
  // Which callbacks have thrown; atomic so that the one log line stays one line on any thread.
  mutable std::array<std::atomic<bool>, kKinds> threw_{};
  const ThrowLog throwLog_;
};
