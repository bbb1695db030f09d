// nkb-wl-keys: types on the seat through one virtual keyboard (zwp_virtual_keyboard_v1) that
// lives as long as the tool, as a hardware keyboard would. A keyboard made per key (as wtype does)
// comes and goes under an input method's keyboard grab, which sway 1.7 does not survive.
//
// Keys are those of the US layout, sent as the keymap; a character on the shifted level is typed
// with Shift held.
//
// Commands, one a line on standard input:
//   type TEXT    presses and releases the key of each character of TEXT in turn
//   key NAME     presses and releases the key of one keysym, by its name (Return, BackSpace, ...)
// Answers, one JSON line each on standard output:
//   {"ready":true}          once the keyboard and its keymap are on the seat
//   {"typed":TEXT|NAME}     once the compositor has taken every key of the command
//   {"error":"..."}         for a command it does not understand or a key the layout lacks
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "ToolLoop.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

using nkb::wayland_tools::printLine;

// Where a keysym is in the keymap: its key and whether Shift reaches it.
struct KeyPosition {
  xkb_keycode_t keycode;
  bool shifted;
};

struct Keyboard {
  wl_seat* seat = nullptr;
  zwp_virtual_keyboard_manager_v1* manager = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  std::map<xkb_keysym_t, KeyPosition> positions;
  uint32_t shiftMask = 0;
};

uint32_t nowMilliseconds() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* keyboard = static_cast<Keyboard*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !keyboard->seat) {
    keyboard->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    keyboard->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

// Records, for every keysym on the first two levels of the first layout, the first key that
// types it.
void learnPositions(Keyboard& keyboard, xkb_keymap* keymap) {
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
       ++key) {
    for (xkb_level_index_t level = 0; level < 2; ++level) {
      const xkb_keysym_t* syms = nullptr;
      int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &syms);
      if (count == 1) keyboard.positions.try_emplace(syms[0], KeyPosition{key, level == 1});
    }
  }
  keyboard.shiftMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
}

// Hands the keymap to the compositor through a sealed-off shared-memory file.
bool sendKeymap(Keyboard& keyboard, xkb_keymap* keymap) {
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!text) return false;
  const std::size_t size = std::strlen(text) + 1;
  int fd = memfd_create("nkb-wl-keys-keymap", MFD_CLOEXEC);
  bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  std::free(text);
  if (written) {
    zwp_virtual_keyboard_v1_keymap(keyboard.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(size));
  }
  if (fd >= 0) close(fd);
  return written;
}

void press(Keyboard& keyboard, const KeyPosition& position) {
  const uint32_t code = position.keycode - 8;  // xkb key codes are evdev's plus 8
  if (position.shifted)
    zwp_virtual_keyboard_v1_modifiers(keyboard.keyboard, keyboard.shiftMask, 0, 0, 0);
  zwp_virtual_keyboard_v1_key(keyboard.keyboard, nowMilliseconds(), code,
                              WL_KEYBOARD_KEY_STATE_PRESSED);
  zwp_virtual_keyboard_v1_key(keyboard.keyboard, nowMilliseconds(), code,
                              WL_KEYBOARD_KEY_STATE_RELEASED);
  if (position.shifted) zwp_virtual_keyboard_v1_modifiers(keyboard.keyboard, 0, 0, 0, 0);
}

// The keys for keysyms, or an empty list when the layout lacks one of them.
std::vector<KeyPosition> keysFor(const Keyboard& keyboard, const std::vector<xkb_keysym_t>& syms) {
  std::vector<KeyPosition> keys;
  for (xkb_keysym_t sym : syms) {
    auto found = keyboard.positions.find(sym);
    if (sym == XKB_KEY_NoSymbol || found == keyboard.positions.end()) return {};
    keys.push_back(found->second);
  }
  return keys;
}

void command(Keyboard& keyboard, wl_display* display, const std::string& line) {
  const std::string::size_type space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  std::vector<xkb_keysym_t> syms;
  if (verb == "type") {
    for (unsigned char c : rest)
      syms.push_back(c < 0x80 ? xkb_utf32_to_keysym(c) : XKB_KEY_NoSymbol);
  } else if (verb == "key") {
    syms.push_back(xkb_keysym_from_name(rest.c_str(), XKB_KEYSYM_NO_FLAGS));
  } else {
    printLine({{"error", "not a command: " + line}});
    return;
  }
  const std::vector<KeyPosition> keys = keysFor(keyboard, syms);
  if (keys.empty()) {
    printLine({{"error", "no key of the US layout types: " + rest}});
    return;
  }
  for (const KeyPosition& key : keys) press(keyboard, key);
  wl_display_roundtrip(display);
  printLine({{"typed", rest}});
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "nkb-wl-keys: no Wayland compositor (WAYLAND_DISPLAY)\n";
    return 1;
  }
  Keyboard keyboard;
  wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &keyboard);
  wl_display_roundtrip(display);
  if (!keyboard.seat || !keyboard.manager) {
    std::cerr << "nkb-wl-keys: the compositor offers no seat or virtual keyboard\n";
    return 1;
  }
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap =
      context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  keyboard.keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboard.manager, keyboard.seat);
  if (!keymap || !sendKeymap(keyboard, keymap)) {
    std::cerr << "nkb-wl-keys: no US keymap (xkbcommon)\n";
    return 1;
  }
  learnPositions(keyboard, keymap);
  wl_display_roundtrip(display);
  printLine({{"ready", true}});
  int status = nkb::wayland_tools::runToolLoop(
      display, [&](const std::string& line) { command(keyboard, display, line); });
  zwp_virtual_keyboard_v1_destroy(keyboard.keyboard);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  return status;
}
