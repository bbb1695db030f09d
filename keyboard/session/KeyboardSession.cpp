/*
 * Runs each keyboard event through nextKeyboardTransition, stores the state and time stamps that
 * result, and calls the effects its actions name. willHide and tick only turn those stamps into
 * elapsed seconds; their answers change nothing until passed to handle. Every `now` must come from
 * one clock, in seconds.
 */
#include "keyboard/session/KeyboardSession.h"

namespace nkb {

KeyboardActions KeyboardSession::handle(const KeyboardInput& input, double now,
                                        SessionEffects& effects) {
  using Action = KeyboardAction;
  const KeyboardTransition transition = nextKeyboardTransition(state_, input);
  const KeyboardActions actions = transition.actions;
  if (actions.has(Action::TellCancel)) effects.tellCancel();
  state_ = transition.state;
  if (actions.has(Action::RecordPendingStart)) {
    // Reset before any focus effect runs, so an edit reported from within requestFocus counts for
    // the new wait.
    pendingStartTime_ = now;
    userEditedWhilePending_ = false;
  }
  if (actions.has(Action::RecordVisibleStart)) visibleStartTime_ = now;
  if (actions.has(Action::LoseFocus)) effects.loseFocus();
  if (actions.has(Action::RequestFocus)) effects.requestFocus();
  if (actions.has(Action::RefreshInputViews)) effects.refreshInputViews();
  if (actions.has(Action::TellShow)) effects.tellShow();
  if (actions.has(Action::TellHide)) effects.tellHide();
  return actions;
}

KeyboardWillHide KeyboardSession::willHide(double now, bool autofillViewInCharge,
                                           bool heightRecorded, bool viewFocused) const {
  // Started at 10.0, a hide at 10.4 gives 0.4, within the 0.5 grace; 10.5 is already past it.
  return {.secondsSinceVisibleStart = now - visibleStartTime_,
          .autofillViewInCharge = autofillViewInCharge,
          .heightRecorded = heightRecorded,
          .viewFocused = viewFocused};
}

PumpTick KeyboardSession::tick(double now, bool keyboardVisible) const {
  // The edit flag outlives its wait until the next pending start, hence the state check.
  return {.keyboardVisible = keyboardVisible,
          .secondsPending = now - pendingStartTime_,
          .userEdited = state_ == KeyboardState::PendingShow && userEditedWhilePending_};
}

void KeyboardSession::viewEndedEditing(bool autofillView, double now, SessionEffects& effects) {
  handle(ViewEndedEditing{.autofillView = autofillView, .requestInProgress = requestInProgress_},
         now, effects);
}

}  // namespace nkb
