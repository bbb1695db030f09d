#include "keyboard/session/TextSession.h"

#include <utility>

namespace nkb {

EditRoute TextSession::routeOf(const DidChange& change) const {
  if (!change.currentView)
    return change.autofillView ? EditRoute::AutofillText : EditRoute::Ignored;
  if (change.viewComposing) return EditRoute::CompositionStep;
  if (composition_) return EditRoute::Commit;
  return EditRoute::Edit;
}

// --- The composition ----------------------------------------------------------------------------

Composition TextSession::takeEndedComposition() {
  const Composition ended = *composition_;
  composition_.reset();
  return ended;
}

TextSession::CompositionEnd TextSession::endForRequest(bool viewHasMarkedText) {
  if (!composition_) return CompositionEnd::Nothing;
  if (!viewHasMarkedText) {
    composition_.reset();
    return CompositionEnd::Forget;
  }
  endingForRequest_ = true;
  return CompositionEnd::Unmark;
}

TextSession::CompositionEnd TextSession::discard(bool viewHasMarkedText) {
  if (!composition_) return CompositionEnd::Nothing;
  composition_.reset();
  return viewHasMarkedText ? CompositionEnd::Unmark : CompositionEnd::Forget;
}

// --- Refusals -----------------------------------------------------------------------------------

bool TextSession::tellNow(nkb_EditRefusedReason reason, RelayGate gate) {
  if (tellsEngineNow(gate)) return true;
  heldRefusals_.push_back(reason);
  return false;
}

std::vector<nkb_EditRefusedReason> TextSession::takeHeldRefusals() {
  return std::exchange(heldRefusals_, {});
}

// --- Selection moves and a completed show -------------------------------------------------------

bool TextSession::reportsSelection(const SelectionMove& move, RelayGate gate) const {
  return move.engineListens && move.currentView && relaying(gate) && !composition_ &&
         !move.viewComposing && !move.engineTextsPending && move.viewHoldsAgreedText;
}

Settling TextSession::settlingOf(bool viewPresent, bool viewComposing, bool viewHoldsAgreedText) {
  if (!viewPresent) return Settling::Nothing;
  if (viewComposing) return Settling::CompositionStep;
  return viewHoldsAgreedText ? Settling::Selection : Settling::Text;
}

}  // namespace nkb
