#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/wayland/KeyDecoding.h"

struct wl_keyboard;
struct wl_seat;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::wayland {

// The seat's keyboard, as the device sees it beside the game (a wl_keyboard of its own on the
// device's queue): key presses decoded with xkbcommon in whichever keymap the compositor last
// sent, and whether a hardware keyboard is there.
//
// The protocol names no device, and an on-screen keyboard's keys arrive as keys of the same
// wl_keyboard (squeekboard sends Return and BackSpace so), each source's keymap sent before its
// keys. A hardware keyboard therefore counts as attached once a key press arrives in a keymap
// that is not an on-screen keyboard's (KeyDecoding.h), and as detached when the seat loses its
// keyboard. Main thread only.
class SeatKeyboard {
 public:
  struct Events {
    std::function<void(const KeyPress&)> keyPressed;
    std::function<void(bool attached)> hardwareKeyboardChanged;
  };

  SeatKeyboard(wl_seat* seat, Events events);
  ~SeatKeyboard();
  SeatKeyboard(const SeatKeyboard&) = delete;
  SeatKeyboard& operator=(const SeatKeyboard&) = delete;

  bool hardwareKeyboard() const { return hardware_; }
  // Whether the seat has a keyboard now (any: hardware, virtual or the on-screen one's).
  bool present() const { return keyboard_ != nullptr; }

  // The listeners' entry points (wl_seat and wl_keyboard events).
  void capabilities(std::uint32_t capabilities);
  void keymap(std::uint32_t format, int fd, std::uint32_t size);
  void key(std::uint32_t key, std::uint32_t state);
  void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                 std::uint32_t group);

 private:
  void setHardware(bool attached);
  void releaseKeyboard();

  wl_seat* seat_;
  Events events_;
  wl_keyboard* keyboard_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  bool onScreenKeymap_ = false;
  bool hardware_ = false;
};

}  // namespace platform::wayland
