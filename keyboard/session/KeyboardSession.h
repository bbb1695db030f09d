#pragma once

#include "keyboard/session/KeyboardState.h"
#include "keyboard/session/KeyboardStateMachine.h"

namespace nkb {

// What a keyboard session asks of the views and the engine; the bridge carries each out on the
// toolkit, a test records them.
class SessionEffects {
 public:
  virtual ~SessionEffects() = default;
  virtual void tellCancel() = 0;  // onKeyboardCancel
  virtual void tellShow() = 0;    // onKeyboardShow
  virtual void tellHide() = 0;    // onKeyboardHide
  virtual void loseFocus() = 0;   // the current view resigns
  virtual void requestFocus() = 0;
  virtual void refreshInputViews() = 0;  // the current view reloads its traits
};

// The keyboard's side of a session: the state, the time stamps the time-outs count from, and
// whether an engine request is being carried out. It takes what happened with the time it
// happened and asks its effects of `effects`, in the state machine's order: a cancel while the
// state is still the one it cancels, then the new state, then focus moves and the show and hide
// callbacks. Main thread only; no view and no device.
class KeyboardSession {
 public:
  // Answers the actions of the transition taken (the caller reads TakeRequests from them).
  KeyboardActions handle(const KeyboardInput& input, double now, SessionEffects& effects);

  // The will-hide question, with the seconds since the visible start filled in from `now`.
  KeyboardWillHide willHide(double now, bool autofillViewInCharge, bool heightRecorded,
                            bool viewFocused) const;
  // A pump tick at `now`, with the seconds since the pending start and whether the user edited
  // the focused view while the show waited filled in.
  PumpTick tick(double now, bool keyboardVisible) const;
  // The user edited the current view while it held the focus: while a show waits, that proves
  // the view can type, and the next pump pass completes the show.
  void userEdited() {
    if (state_ == KeyboardState::PendingShow) userEditedWhilePending_ = true;
  }
  // A view's editing ended on its own at `now`: when that is the user's cancel (an autofill view
  // left while no engine request moves the focus), the engine hears it.
  void viewEndedEditing(bool autofillView, double now, SessionEffects& effects);

  KeyboardState state() const { return state_; }

  // A show or hide request is being carried out: the user's edits meanwhile are not relayed (the
  // next relayed edit carries them), nor is leaving an autofill view a cancel.
  bool requestInProgress() const { return requestInProgress_; }
  void setRequestInProgress(bool inProgress) { requestInProgress_ = inProgress; }

 private:
  KeyboardState state_ = KeyboardState::Hidden;
  double pendingStartTime_ = 0;  // a pending show or hide began waiting for the keyboard
  double visibleStartTime_ = 0;  // the grace time of an unrequested hide starts here
  bool requestInProgress_ = false;
  // Since the pending start: each wait needs its own proof.
  bool userEditedWhilePending_ = false;
};

}  // namespace nkb
