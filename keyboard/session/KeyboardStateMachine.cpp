#include "keyboard/session/KeyboardStateMachine.h"

namespace nkb {
namespace {

using Action = KeyboardAction;
using State = KeyboardState;

KeyboardTransition stay(State state, KeyboardActions actions = {}) {
  return {state, actions};
}

KeyboardTransition after(State, const ViewSwitched&) {
  // The previous view lets the keyboard go; the pump focuses the new view once it has gone.
  return {State::PendingReload, Action::LoseFocus};
}

KeyboardTransition after(State state, const ShowProcessed& show) {
  const KeyboardActions startTheWait = Action::RecordPendingStart | Action::RecordVisibleStart;
  if (show.viewSwitched) return stay(state, startTheWait);
  return {State::PendingShow, startTheWait | Action::RequestFocus | Action::RefreshInputViews};
}

KeyboardTransition after(State, const HideProcessed&) {
  return {State::PendingHide, Action::RecordPendingStart | Action::LoseFocus};
}

KeyboardTransition after(State state, const KeyboardWillHide& hide) {
  // A hide the engine did not ask for is the user's cancel, unless an autofill view is in charge
  // (its end of editing reports the cancel) or it follows a show at once while the view keeps
  // the focus: a view that lost it has no keyboard to come back, however soon. A cancelled view
  // lets the focus go, so that no keyboard comes back to a field the engine has closed (a
  // hardware keyboard that leaves again, a tap on the view).
  const KeyboardTransition cancel = {State::Hidden, Action::TellCancel | Action::LoseFocus};
  if (state == State::Visible) {
    const bool afterTheGrace = hide.secondsSinceVisibleStart >= kUnrequestedHideGraceSeconds;
    if ((afterTheGrace || !hide.viewFocused) && !hide.autofillViewInCharge) return cancel;
  } else if (state == State::PendingShow && hide.heightRecorded) {
    return cancel;
  }
  return stay(state);
}

KeyboardTransition after(State state, const ViewEndedEditing& ended) {
  // Leaving an autofill view unasked is the user's cancel: the bridge is hidden from then on.
  if (!ended.autofillView || ended.requestInProgress) return stay(state);
  return {State::Hidden, Action::TellCancel};
}

KeyboardTransition after(State state, const KeyboardRestored&) {
  const KeyboardActions focus =
      Action::RecordVisibleStart | Action::RequestFocus | Action::RefreshInputViews;
  // A show already waits for the same view: its wait goes on, with the user's edit that may have
  // proved it already.
  if (state == State::PendingShow) return {State::PendingShow, focus};
  return {State::PendingShow, focus | Action::RecordPendingStart};
}

KeyboardTransition after(State state, const PumpTick& tick) {
  const bool stillWaiting = tick.secondsPending <= kPendingTimeoutSeconds;
  switch (state) {
    case State::PendingReload:
      // The previous view's keyboard must be gone before the new view asks for one.
      if (tick.keyboardVisible) return stay(state);
      return {State::PendingShow, Action::RequestFocus | Action::RefreshInputViews};
    case State::PendingShow:
      if (tick.keyboardVisible) return {State::Visible, Action::TellShow | Action::TakeRequests};
      // The user's edit proves the view can type; it asks for the focus once more, as a time-out
      // does, in case the user dismissed the view since the edit.
      if (tick.userEdited) {
        return {State::Visible, Action::RequestFocus | Action::TellShow | Action::TakeRequests};
      }
      if (stillWaiting) return stay(state, Action::RequestFocus);
      // Timed out: the view asks for the focus once more, as on every pass of the wait, so that
      // one dismissed since the last pass (a keyboard of no height) is not left Visible unfocused.
      return {State::Visible, Action::RequestFocus | Action::TellShow | Action::TakeRequests};
    case State::PendingHide:
      if (tick.keyboardVisible && stillWaiting) return stay(state, Action::LoseFocus);
      return {State::Hidden, Action::RecordVisibleStart | Action::TellHide | Action::TakeRequests};
    case State::Hidden:
    case State::Visible:
      break;
  }
  return stay(state, Action::TakeRequests);
}

}  // namespace

KeyboardTransition nextKeyboardTransition(KeyboardState state, const KeyboardInput& input) {
  return std::visit([state](const auto& happened) { return after(state, happened); }, input);
}

}  // namespace nkb
