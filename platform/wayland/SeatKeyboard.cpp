/*
 * Listens to the seat, takes its keyboard while the seat offers one, and feeds the keyboard's
 * events into an xkb state. A keymap event builds that state, modifier events update it, and key
 * events are decoded against it; without a state, keys and modifiers are ignored. The listeners
 * get the object's address as their data, so it must stay in place while the proxies live.
 */
#include "platform/wayland/SeatKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/Environment.h"

namespace platform::wayland {
namespace {

SeatKeyboard& self(void* data) {
  return *static_cast<SeatKeyboard*>(data);
}

const wl_seat_listener kSeatListener = {
    [](void* data, wl_seat*, std::uint32_t capabilities) { self(data).capabilities(capabilities); },
    [](void*, wl_seat*, const char*) {},
};

const wl_keyboard_listener kKeyboardListener = {
    [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
      self(data).keymap(format, fd, size);
    },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
       std::uint32_t state) { self(data).key(key, state); },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
       std::uint32_t locked,
       std::uint32_t group) { self(data).modifiers(depressed, latched, locked, group); },
    [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

void log(const std::string& line) {
  Environment::current().log().write("wayland device: " + line);
}

}  // namespace

SeatKeyboard::SeatKeyboard(wl_seat* seat, Events events)
    : seat_(seat), events_(std::move(events)), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

SeatKeyboard::~SeatKeyboard() {
  // Drops the xkb state and keymap along with the keyboard, before the seat and the context they
  // came from.
  releaseKeyboard();
  if (seat_) wl_seat_destroy(seat_);
  if (context_) xkb_context_unref(context_);
}

void SeatKeyboard::capabilities(std::uint32_t capabilities) {
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  // Capabilities can be announced again while the keyboard is held; only a change takes or
  // releases it.
  if (hasKeyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!hasKeyboard && keyboard_) {
    releaseKeyboard();
    setHardware(false);
  }
}

void SeatKeyboard::releaseKeyboard() {
  if (keyboard_) {
    // A keyboard bound at an older version has no release request, so just the client's proxy is
    // destroyed.
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
      wl_keyboard_release(keyboard_);
    } else {
      wl_keyboard_destroy(keyboard_);
    }
    keyboard_ = nullptr;
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  // Cleared so that keys are ignored until the next keymap arrives, and nothing is unreferenced
  // twice.
  state_ = nullptr;
  keymap_ = nullptr;
}

void SeatKeyboard::keymap(std::uint32_t format, int fd, std::uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0 || !context_) {
    // The descriptor belongs to this client, so each path closes it.
    close(fd);
    return;
  }
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (mapped == MAP_FAILED) {
    log("the keyboard's keymap could not be read");
    return;
  }
  // The keymap text ends with a NUL inside `size`.
  const std::string_view text(static_cast<const char*>(mapped), size - 1);
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(
      context_, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  // Has to run before the unmapping, since the text points into the mapped memory.
  const bool onScreen = isOnScreenKeyboardKeymap(text);
  munmap(mapped, size);
  // The former keymap and state stay in use when the new one fails to compile.
  if (!keymap) {
    log("the keyboard's keymap does not compile");
    return;
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  // A new state has no modifiers set until the next modifiers event.
  state_ = xkb_state_new(keymap_);
  onScreenKeymap_ = onScreen;
}

void SeatKeyboard::modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group) {
  // The masks are already worked out by the compositor; the group goes in as the locked layout,
  // with the depressed and latched layouts 0.
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

void SeatKeyboard::key(std::uint32_t key, std::uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !state_) return;
  // Done before decoding, so a press that means nothing to the field, such as Shift, still reveals
  // a hardware keyboard.
  if (!onScreenKeymap_) setHardware(true);
  const KeyPress press = decodeKey(state_, key);
  if (press.kind != KeyPress::Kind::None && events_.keyPressed) events_.keyPressed(press);
}

void SeatKeyboard::setHardware(bool attached) {
  // Observers hear of changes only, not of every key press.
  if (hardware_ == attached) return;
  hardware_ = attached;
  if (events_.hardwareKeyboardChanged) events_.hardwareKeyboardChanged(attached);
}

}  // namespace platform::wayland
