#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class TextInput;
}

namespace platform::wayland {

// What of a text input's keyboard traits an input method can be told.
struct InputTraits {
  std::int64_t keyboardType = 0;
  std::int64_t autocapitalizationType = 0;
  std::int64_t autocorrectionType = 0;
  bool secure = false;
  bool multiline = false;
  std::optional<std::string> contentType;

  static InputTraits of(const TextInput& input);
};

// text-input-unstable-v3's content type: a purpose and a set of hints (the protocol's values).
struct ContentType {
  std::uint32_t purpose = 0;
  std::uint32_t hints = 0;
  bool operator==(const ContentType&) const = default;
};

// The purpose and hints that tell an on-screen keyboard or input method which keys to offer. The
// purpose comes from, in order: secure entry (a number pad's secret is a PIN), the keyboard
// type, then the autofill content type; the hints from autocapitalisation, autocorrection
// (never for a secret), secure entry, the field's lines and an ASCII keyboard.
ContentType contentTypeFor(const InputTraits& traits);

}  // namespace platform::wayland
