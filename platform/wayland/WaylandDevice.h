#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/KeyboardHost.h"
#include "platform/KeyboardNotifier.h"
#include "platform/Window.h"
#include "platform/wayland/InputMethodEdits.h"
#include "platform/wayland/KeyDecoding.h"
#include "platform/wayland/KeyboardHeight.h"
#include "platform/wayland/MainQueueTimer.h"

struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_seat;
struct wl_surface;
struct zwp_text_input_manager_v3;

namespace platform {
class SettableHardwareKeyboard;
class TextInput;
}  // namespace platform

namespace platform::wayland {

class SeatKeyboard;
class SecretServiceCredentialStore;
class TextInputChannel;

// Linux on Wayland as the toolkit's device. The game owns the connection and the surface; the
// device keeps its own objects on an event queue of its own: the seat's text input
// (text-input-unstable-v3), through which an on-screen keyboard or an input method types into
// the focused hidden input, and the seat's keyboard, whose Return and BackSpace keys (and typed
// keys, where no input method turns them into text) reach the input as key presses.
//
// The toolkit's side: the device is the keyboard host (the focused input enables text input with
// its traits as content type, its text as surrounding text), the key window and screen are the
// surface, the keyboard notifications follow the room the compositor takes from the surface
// while text input is enabled, and the main queue runs on a timer descriptor that the game's loop
// polls. Services: the Secret Service for credentials, the seat's keyboard for the
// hardware-keyboard facility, fontconfig for emoji coverage.
//
// One device per process, reachable through current(). Main thread only.
class WaylandDevice final : public KeyboardHost,
                            public std::enable_shared_from_this<WaylandDevice> {
  struct Passkey {};

 public:
  // Makes a fresh process of the toolkit on `surface` (the Environment reset onto the steady
  // clock) and binds the compositor's seat and text-input manager. The device is installed even
  // when the compositor offers no text input (textInputAvailable() says so): its keyboard never
  // comes, and the bridge's time-outs move on.
  static std::shared_ptr<WaylandDevice> install(wl_display* display, wl_surface* surface);
  static std::shared_ptr<WaylandDevice> current();
  // Releases the device's Wayland objects and takes its services out of the Environment.
  static void uninstall();

  WaylandDevice(Passkey, wl_display* display, wl_surface* surface);
  ~WaylandDevice() override;
  WaylandDevice(const WaylandDevice&) = delete;
  WaylandDevice& operator=(const WaylandDevice&) = delete;

  // The descriptor the game polls, and what it calls when it or the display had something.
  int fd() const { return timer_.fd(); }
  void dispatch();

  void surfaceConfigured(std::int32_t width, std::int32_t height, std::int32_t scale);
  void setAppDomain(std::string domain);
  // Says whether the user's edits must wait: while the bridge carries out a show or hide request
  // an edit would reach the engine only with the next one, so the input method's edits and the
  // keys are held (in order) and applied once it answers false. None: never wait.
  void setUserEditsWait(std::function<bool()> wait) { userEditsWait_ = std::move(wait); }

  // For the snapshot.
  const KeyboardHeight& keyboardHeight() const { return height_; }
  std::int32_t scale() const { return scale_; }
  bool hardwareKeyboard() const;
  bool seatHasKeyboard() const;
  bool textInputAvailable() const { return textInput_ != nullptr; }
  const TextInputChannel* textInput() const { return textInput_.get(); }
  const std::shared_ptr<Window>& window() const { return window_; }

  // KeyboardHost.
  void firstResponderChanged(TextInput* resigned, TextInput* became) override;
  void inputViewsReloaded(TextInput& input) override;
  void textInputDidMoveToWindow(TextInput& input) override;

  // A focused input changed by code (its peer heard it): the input method hears the new state.
  void inputChangedByCode(TextInput& input);

 private:
  void bindGlobals();
  void registryGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                      std::uint32_t version);
  // Fills the toolkit's device table and installs it: a fresh process on the system's clock.
  void installTable();

  TextInput* focusedInput() const;
  // The input method's state is told once per turn of the loop (flushState), from the toolkit as
  // it then stands: the bridge changes a field's traits one by one, and the input method should
  // see only the result. A new field, or a content type or secrecy that changed, enables text
  // input anew, which resets everything the compositor kept of the previous field.
  void stateChanged(bool byInputMethod = false);
  void flushState();
  void textInputFocusChanged(bool entered);
  void inputMethodDone(const InputMethodEdits& edits, bool current);
  void keyPressed(const KeyPress& press);
  using UserAction = std::variant<InputMethodEdits, KeyPress>;
  // Applies the held actions in order while the bridge lets them through; true when all were.
  bool applyHeldActions();
  void apply(const UserAction& action);
  void keyboardRoomChanged();
  void resizeScreen();

  wl_display* display_;
  wl_surface* surface_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwp_text_input_manager_v3* textInputManager_ = nullptr;
  std::unique_ptr<TextInputChannel> textInput_;
  std::unique_ptr<SeatKeyboard> keyboard_;

  std::shared_ptr<Window> window_;
  MainQueueTimer timer_;
  KeyboardHeight height_;
  KeyboardNotifier notifier_;
  std::int32_t scale_ = 1;
  std::shared_ptr<SecretServiceCredentialStore> credentials_;
  // What the seat's keyboard last showed (XKeyboard decides).
  std::shared_ptr<SettableHardwareKeyboard> hardwareKeyboard_;
  std::function<bool()> userEditsWait_;
  std::deque<UserAction> heldActions_;
  bool heldByInputMethodOnly_ = true;  // whether the actions applied last were all its edits
  bool stateDirty_ = false;
  bool changedByInputMethod_ = false;
  bool restartPending_ = false;
  const TextInput* enabledFor_ = nullptr;  // the input that text input was last enabled for
};

}  // namespace platform::wayland
