#pragma once

#include <cstdint>
#include <variant>

#include "keyboard/session/KeyboardState.h"

// The keyboard state machine's transitions, in one place: from the state and what happened, the
// next state and what the bridge does about it. No device and no view is needed to ask it; the
// keyboard session (KeyboardSession.h) keeps the state and the time stamps, and the bridge
// carries the actions out.
namespace nkb {

// --- What happened ------------------------------------------------------------------------------

// A show request chose another input view than the current one, which still holds the focus.
struct ViewSwitched {};
// A show request has been applied to its view: the same view as before, or a switched one.
struct ShowProcessed {
  bool viewSwitched = false;
};
// A hide request has been taken.
struct HideProcessed {};
// The keyboard is about to leave.
struct KeyboardWillHide {
  double secondsSinceVisibleStart = 0;
  bool autofillViewInCharge = false;  // the current view is an autofill view
  bool heightRecorded = false;        // a keyboard height above 0 has been noted
  bool viewFocused = true;            // the current view still holds the focus
};
// The engine asked for the keyboard back without a show request.
struct KeyboardRestored {};
// The current view's editing ended on its own (the focus went elsewhere).
struct ViewEndedEditing {
  bool autofillView = false;       // the view is an autofill view
  bool requestInProgress = false;  // an engine request is moving the focus
};
// A pass of the update pump, with the visibility verdict, the time since the pending start and
// whether the user has edited the focused view since then: an edit proves that the view can type
// (a desktop, a hardware keyboard), so a show need not wait for a soft keyboard.
struct PumpTick {
  bool keyboardVisible = false;
  double secondsPending = 0;
  bool userEdited = false;
};

using KeyboardInput = std::variant<ViewSwitched, ShowProcessed, HideProcessed, KeyboardWillHide,
                                   KeyboardRestored, ViewEndedEditing, PumpTick>;

// --- What the bridge does ------------------------------------------------------------------------

// The bridge carries the actions out in this order, the state change coming second: the engine
// hears a cancel while the state is still the one it cancels, and focus moves and the show and
// hide callbacks come once the new state holds.
enum class KeyboardAction : std::uint16_t {
  TellCancel = 1 << 0,          // onKeyboardCancel
  RecordPendingStart = 1 << 1,  // now is the start of the wait for the keyboard
  RecordVisibleStart = 1 << 2,  // now is the start of the grace time of an unrequested hide
  LoseFocus = 1 << 3,           // the current view resigns
  RequestFocus = 1 << 4,        // the current view asks for the focus
  RefreshInputViews = 1 << 5,   // the current view reloads its traits
  TellShow = 1 << 6,            // onKeyboardShow
  TellHide = 1 << 7,            // onKeyboardHide
  TakeRequests = 1 << 8,        // the pump's pass goes on: queued requests, then the height
};

class KeyboardActions {
 public:
  constexpr KeyboardActions() = default;
  // Implicit: one action is a set of one.
  constexpr KeyboardActions(KeyboardAction action) : bits_(static_cast<std::uint16_t>(action)) {}

  constexpr bool has(KeyboardAction action) const {
    return (bits_ & static_cast<std::uint16_t>(action)) != 0;
  }
  constexpr KeyboardActions operator|(KeyboardActions other) const {
    KeyboardActions both;
    both.bits_ = static_cast<std::uint16_t>(bits_ | other.bits_);
    return both;
  }
  constexpr bool operator==(const KeyboardActions&) const = default;

 private:
  std::uint16_t bits_ = 0;
};

constexpr KeyboardActions operator|(KeyboardAction a, KeyboardAction b) {
  return KeyboardActions(a) | b;
}

struct KeyboardTransition {
  KeyboardState state;
  KeyboardActions actions;
};

// A pending show or hide waits this long for the keyboard (up to and including it).
inline constexpr double kPendingTimeoutSeconds = 1.5;
// A keyboard that leaves this soon after it was shown, unasked, is not the user's cancel.
inline constexpr double kUnrequestedHideGraceSeconds = 0.5;

KeyboardTransition nextKeyboardTransition(KeyboardState state, const KeyboardInput& input);

}  // namespace nkb
