#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/session/ChangeSpan.h"
#include "keyboard/session/Composition.h"
#include "keyboard/session/EditJudge.h"
#include "keyboard/session/EditRules.h"
#include "keyboard/session/EngineText.h"
#include "keyboard/session/KeyboardSession.h"
#include "keyboard/validation/IncrementalValidator.h"
#include "nkb/nkb.h"

namespace nkb {

// Whether what the current view holds may reach the engine now.
struct RelayGate {
  // A show or hide request is being carried out: the next relayed edit carries this one.
  bool requestInProgress = false;
  // The engine has moved on to the field of a show that the pump has not taken: what the user
  // types meanwhile is the previous field's, and the show's text replaces it.
  bool showWaiting = false;
};

// Where a view's did-change goes.
enum class EditRoute {
  Ignored,          // another view, which serves no autofill
  AutofillText,     // an autofill view filled in the background: the engine hears its text alone
  CompositionStep,  // marked text: relayed as typed, unjudged, never written back
  Commit,           // the composition under way ended: its committed text is judged
  Edit,             // judged, written back, relayed
};

struct DidChange {
  bool currentView = false;
  bool autofillView = false;
  bool viewComposing = false;  // the view holds marked text
};

// A view's should-change question: units [location, location + removed) of its text, `text`,
// would become `replacement`. A view is named by its text's storage.
struct EditQuestion {
  const void* view = nullptr;
  SplitText text;
  std::int64_t location = 0;
  std::int64_t removed = 0;
  std::u16string_view replacement;
  std::int64_t currentViewLength = 0;  // which the character limit guards
  bool currentView = false;
  bool composing = false;  // the view holds marked text
  bool firstResponder = false;
};

// A view's did-change: its text is `length` units now.
struct ViewChanged {
  const void* view = nullptr;
  std::int64_t length = 0;
  DidChange change;
  bool firstResponder = false;
};

// What the engine's update, or a show's text, does to the current view.
struct UpdatePlan {
  // False: an update equal to the view's text during a composition is the engine's echo of it,
  // and changes nothing.
  bool applies = true;
  // The view takes the engine's text; otherwise, only its selection when that differs.
  bool replacesText = false;
  // A composition was under way: the engine's text won over the marked text, and the engine
  // hears that the composition ended.
  bool endsComposition = false;
};

// What a completed show leaves to relay of the edits made while it waited.
enum class Settling {
  Nothing,          // no current view
  CompositionStep,  // marked text, relayed as every composition step
  Selection,        // the view still holds the agreed text: its selection may have moved
  Text,             // the view's text and selection, then the held refusals
};

// The user's selection move, and what decides whether the engine hears of it.
struct SelectionMove {
  bool engineListens = false;  // an engine that does not listen is told nothing
  bool currentView = false;
  bool viewComposing = false;
  // A show or update the engine sent and the pump has yet to take sets the selection anyway.
  bool engineTextsPending = false;
};

// The text side of a keyboard session: the field's rules and its validator, what the engine holds
// of the view's text (EngineText), the composition's life, when what the view holds reaches the
// engine, the refusals held until it does, and what an engine update does to the view. It takes
// what the views ask and tell as facts, and each answer is a decision the relay carries out on
// the view and the engine. Main thread only; no view.
class TextSession {
 public:
  // `keyboard` hears that the user edited the current view while it held the focus (a proof,
  // while a show waits, that the view can type).
  explicit TextSession(KeyboardSession& keyboard) : keyboard_(keyboard) {}
  TextSession(const TextSession&) = delete;
  TextSession& operator=(const TextSession&) = delete;

  // The field's rules and validator, from a show request's configuration.
  void adoptRules(const NKBNativeKeyboardConfiguration& configuration);
  const EditRules& rules() const { return rules_; }
  EngineText& engineText() { return engineText_; }
  const EngineText& engineText() const { return engineText_; }

  // --- The views' edits -----------------------------------------------------------------------

  // The verdict on an edit the view asks about (the emoji test as EditJudge takes it).
  EditVerdict shouldChange(const EditQuestion& question, EmojiTest hasEmoji);
  // Where the view's did-change goes, once what the edit changed is noted.
  EditRoute didChange(const ViewChanged& changed);

  // How the current view's text (`textLength` units) is validated after an edit.
  ValidationScope validationScope(std::int64_t textLength) const;
  // Validates all of `text`, or the edits since the last validation of the view's `text`, with
  // the view's `selection`. The caller writes the change back (validatorChangeWritten).
  ValidationChange validateWhole(std::u16string_view text, Selection selection);
  ValidationChange validateEdit(const SplitText& text, Selection selection);
  // The bridge is about to write back the validator's change to the view's text `before`.
  void validatorChangeWritten(const SplitText& before, const ValidationChange& change);
  // The bridge is about to set units [location, location + removed) of the view's text `before`
  // to `inserted` units (a cut commit, dropped marked text).
  void viewWritten(const SplitText& before, std::int64_t location, std::int64_t removed,
                   std::int64_t inserted);
  // The engine's text of `length` units replaced the view's (`view` after `edits` edits).
  void engineTextReplaced(const void* view, std::uint64_t edits, std::int64_t length);

  bool relaying(RelayGate gate) const { return !gate.requestInProgress && !gate.showWaiting; }
  // Also while a hide ends a composition, unless the engine has moved on to the field of a show
  // queued after it.
  bool tellsEngineNow(RelayGate gate) const {
    return relaying(gate) || (endingForRequest_ && !gate.showWaiting);
  }

  EditRoute routeOf(const DidChange& change) const;

  // --- The composition ------------------------------------------------------------------------

  bool composing() const { return composition_.has_value(); }
  // The view's marked text, as relayed (or held back while not relaying).
  void compositionMarked(const Composition& composition) { composition_ = composition; }
  // The composition ended: the one that was under way, which places its committed text.
  Composition takeEndedComposition();

  // How a request ends the composition under way.
  enum class CompositionEnd {
    Nothing,  // none under way
    Forget,   // the composing view is no longer current: nothing is left in it
    Unmark,   // the view's marked text ends (a hide commits it, a show's text discards it)
  };
  // A hide commits the marked text so before it is carried out; the commit it causes reaches the
  // engine as tellsEngineNow says, until requestEndedComposition.
  CompositionEnd endForRequest(bool viewHasMarkedText);
  void requestEndedComposition() { endingForRequest_ = false; }
  // A show brings the engine's text, which wins: the marked text is dropped.
  CompositionEnd discard(bool viewHasMarkedText);

  // --- Refusals -------------------------------------------------------------------------------

  // Whether the engine hears `reason` now; otherwise it is held until the engine has heard the
  // text that the refusal left.
  bool tellNow(nkb_EditRefusedReason reason, RelayGate gate);
  std::vector<nkb_EditRefusedReason> takeHeldRefusals();

  // --- The engine's text ----------------------------------------------------------------------

  // An engine update (unless `forced`: a show's text) equal to the agreed text only moves the
  // selection; during a composition one equal to the view's text changes nothing, and any other
  // ends the composition: the engine's text wins. The two questions are asked only when the
  // answer needs them (each compares a whole text). A replaced text drops the held refusals: the
  // edits they were about are gone.
  template <class SameAsView, class IsAgreed>
  UpdatePlan planUpdate(bool forced, SameAsView sameAsView, IsAgreed isAgreed);

  // --- Selection moves and a completed show ---------------------------------------------------

  // Last, unless the view holds the agreed text, the text the engine has not heard travels with
  // its selection in the next relay: that question is asked only when the answer needs it.
  template <class HoldsAgreedText>
  bool reportsSelection(const SelectionMove& move, RelayGate gate,
                        HoldsAgreedText holdsAgreedText) const {
    return move.engineListens && move.currentView && relaying(gate) && !composition_ &&
           !move.viewComposing && !move.engineTextsPending && holdsAgreedText();
  }
  // Before any exchange the engine holds an empty text (a restore shows the keyboard so).
  static Settling settlingOf(bool viewPresent, bool viewComposing, bool viewHoldsAgreedText);

 private:
  void noteEdit(const ViewChanged& changed);

  KeyboardSession& keyboard_;
  EditRules rules_;
  // Judges each edit from where it starts, with what changed since it last judged the text.
  IncrementalValidator validator_;
  ChangeSpan unvalidated_;
  // What the engine holds of the current view's text, and the selection both sides agree on.
  EngineText engineText_;

  // The composition under way, as last marked.
  std::optional<Composition> composition_;
  // A request is ending the composition (endForRequest).
  bool endingForRequest_ = false;
  // Refusals of edits made while a request was in progress, told after the next relayed text.
  std::vector<nkb_EditRefusedReason> heldRefusals_;
};

template <class SameAsView, class IsAgreed>
UpdatePlan TextSession::planUpdate(bool forced, SameAsView sameAsView, IsAgreed isAgreed) {
  UpdatePlan plan;
  if (composition_) {
    if (!forced && sameAsView()) return {.applies = false};
    composition_.reset();
    plan.endsComposition = true;
    forced = true;
  }
  plan.replacesText = forced || !isAgreed();
  if (plan.replacesText) heldRefusals_.clear();
  return plan;
}

}  // namespace nkb
