#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Geometry.h"
#include "platform/wayland/ContentTypeMapping.h"
#include "platform/wayland/InputMethodEdits.h"
#include "platform/wayland/SurroundingText.h"

struct wl_surface;
struct zwp_text_input_v3;
struct zwp_text_input_manager_v3;
struct wl_seat;

namespace platform::wayland {

// What the device tells the input method about the field being edited.
struct TextInputState {
  ContentType contentType;
  std::optional<SurroundingText> surrounding;  // none for a secret
  Rect cursorRectangle;                        // surface units
  bool operator==(const TextInputState&) const = default;
};

// One zwp_text_input_v3 of the seat: enter and leave for the game's surface, the state the
// device commits, and the input method's edits gathered up to each `done`.
//
// Serials: every commit request is counted; a `done` whose serial is not that count answers an
// older state. Its edits are applied all the same (the protocol asks it), but the device sends
// no new state for it: the done that answers the latest commit comes later. Main thread only.
class TextInputChannel {
 public:
  struct Events {
    // The compositor gave the surface text-input focus, or took it away.
    std::function<void(bool entered)> focusChanged;
    // A `done`: the edits since the previous one; `current` when it answers the latest commit.
    std::function<void(const InputMethodEdits& edits, bool current)> done;
  };

  TextInputChannel(zwp_text_input_manager_v3* manager, wl_seat* seat, wl_surface* surface,
                   Events events);
  ~TextInputChannel();
  TextInputChannel(const TextInputChannel&) = delete;
  TextInputChannel& operator=(const TextInputChannel&) = delete;

  bool entered() const { return entered_; }
  bool enabled() const { return enabled_; }
  std::uint32_t commits() const { return commits_; }
  // What was last committed while enabled.
  const std::optional<TextInputState>& committed() const { return committed_; }

  // Enables text input with `state` (anew, when `restart`: a new field took the focus; an
  // enabled one is disabled and committed first), or updates it; nothing when it is what was
  // last committed. `byInputMethod`: the change answers
  // the input method's own edits. Only while entered.
  void enable(const TextInputState& state, bool restart, bool byInputMethod);
  void disable();

  // The listener's entry points.
  void enter(wl_surface* surface);
  void leave(wl_surface* surface);
  void preeditString(const char* text, std::int32_t cursorBegin, std::int32_t cursorEnd);
  void commitString(const char* text);
  void deleteSurroundingText(std::uint32_t before, std::uint32_t after);
  void done(std::uint32_t serial);

 private:
  void commit();

  zwp_text_input_v3* textInput_;
  wl_surface* surface_;
  Events events_;
  bool entered_ = false;
  bool enabled_ = false;
  std::uint32_t commits_ = 0;
  std::optional<TextInputState> committed_;
  InputMethodEdits pending_;
};

}  // namespace platform::wayland
