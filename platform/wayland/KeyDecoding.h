#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct xkb_state;

namespace platform::wayland {

// What a key press on the seat's keyboard means to the focused field.
struct KeyPress {
  enum class Kind { None, Return, Delete, Text };
  Kind kind = Kind::None;
  std::string text;  // UTF-8, for Text
  bool operator==(const KeyPress&) const = default;
};

// Decodes the evdev key `key` in the keyboard's current keymap and modifiers: Return (and the
// keypad's Enter) is the Return key, BackSpace the delete key, a key that types printable text
// (without Control or Alt held) that text; anything else means nothing to the field.
KeyPress decodeKey(xkb_state* state, std::uint32_t key);

// Whether a keymap is an on-screen keyboard's own: squeekboard uploads one whose sections it
// names after itself. Its key presses are the on-screen keyboard's, never a hardware keyboard.
bool isOnScreenKeyboardKeymap(std::string_view keymap);

}  // namespace platform::wayland
