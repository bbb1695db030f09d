/*
 * Turns an evdev key into a KeyPress from the caller's xkb state, and recognises a keymap by its
 * keycodes section; neither function keeps state. Decoding tries the key symbol, then the
 * modifiers, then the text.
 */
#include "platform/wayland/KeyDecoding.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

namespace platform::wayland {
namespace {

// The keycodes section names of on-screen keyboards' keymaps.
constexpr std::array<std::string_view, 1> kOnScreenKeymapNames = {"\"squeekboard\""};

// evdev key codes are offset by 8 in an XKB keymap.
constexpr std::uint32_t kXkbKeycodeOffset = 8;

bool isPrintable(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    // Where char is signed, bytes of multi-byte UTF-8 would be negative and count as control
    // characters without the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace

KeyPress decodeKey(xkb_state* state, std::uint32_t key) {
  if (!state) return {};
  const xkb_keycode_t code = key + kXkbKeycodeOffset;
  switch (xkb_state_key_get_one_sym(state, code)) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
    case XKB_KEY_ISO_Enter:
      return {KeyPress::Kind::Return, {}};
    case XKB_KEY_BackSpace:
      return {KeyPress::Kind::Delete, {}};
    default:
      break;
  }
  // Comes after the switch, so Control+Return is still Return. A modifier that the keymap lacks
  // gives a negative result, hence the test against 0.
  if (xkb_state_mod_name_is_active(state, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0 ||
      xkb_state_mod_name_is_active(state, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) {
    return {};
  }
  const int size = xkb_state_key_get_utf8(state, code, nullptr, 0);
  if (size <= 0) return {};
  // The size leaves out the NUL that the second call writes: "é" has size 2, needs 3 bytes and is
  // trimmed back to 2.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  xkb_state_key_get_utf8(state, code, text.data(), text.size());
  text.resize(static_cast<std::size_t>(size));
  if (!isPrintable(text)) return {};
  return {KeyPress::Kind::Text, text};
}

bool isOnScreenKeyboardKeymap(std::string_view keymap) {
  const auto section = keymap.find("xkb_keycodes");
  if (section == std::string_view::npos) return false;
  // Only the text up to the opening brace is searched, so the name deeper in the keymap does not
  // match.
  const std::string_view header = keymap.substr(section, keymap.find('{', section) - section);
  for (const std::string_view name : kOnScreenKeymapNames) {
    if (header.find(name) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace platform::wayland
