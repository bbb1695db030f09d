#include "keyboard/session/TextSession.h"

#include <string>
#include <utility>

#include "keyboard/session/Caret.h"

namespace nkb {

void TextSession::adoptRules(const NKBNativeKeyboardConfiguration& configuration) {
  rules_ = EditRules::from(configuration);
  validator_.configure(rules_.characterValidation, rules_.lineType,
                       configuration.characterValidator());
}

// --- The views' edits ---------------------------------------------------------------------------

EditVerdict TextSession::shouldChange(const EditQuestion& question, EmojiTest hasEmoji) {
  if (question.currentView && question.firstResponder) keyboard_.userEdited();
  const auto textLength = static_cast<std::int64_t>(question.text.size());
  const EditVerdict verdict = judgeTypedEdit(rules_,
                                             {.textLength = textLength,
                                              .location = question.location,
                                              .removed = question.removed,
                                              .replacement = question.replacement,
                                              .currentViewLength = question.currentViewLength,
                                              .composing = question.composing,
                                              .firstResponder = question.firstResponder},
                                             hasEmoji);
  if (verdict == EditVerdict::Allow) {
    engineText_.editAllowed(question.view, question.text, question.location, question.removed,
                            static_cast<std::int64_t>(question.replacement.size()));
  } else {
    engineText_.editRefused();
  }
  return verdict;
}

EditRoute TextSession::didChange(const ViewChanged& changed) {
  if (changed.change.currentView) {
    noteEdit(changed);
    // A commit or a paste of the input method asks no question first.
    if (changed.firstResponder) keyboard_.userEdited();
  }
  return routeOf(changed.change);
}

void TextSession::noteEdit(const ViewChanged& changed) {
  const ViewChange change = engineText_.viewChanged(changed.view, changed.length,
                                                    changed.change.viewComposing, composing());
  switch (change.kind) {
    case ViewChange::Kind::Told:
      unvalidated_.add(change.location, change.removed, change.inserted);
      break;
    case ViewChange::Kind::Untold:
      validator_.forget();  // it judges the whole text next
      break;
    case ViewChange::Kind::Unchanged:
      break;
  }
}

EditRoute TextSession::routeOf(const DidChange& change) const {
  if (!change.currentView)
    return change.autofillView ? EditRoute::AutofillText : EditRoute::Ignored;
  if (change.viewComposing) return EditRoute::CompositionStep;
  if (composition_) return EditRoute::Commit;
  return EditRoute::Edit;
}

ValidationScope TextSession::validationScope(std::int64_t textLength) const {
  return validationScopeOf(rules_.characterValidation, validator_.knowsText(),
                           unvalidated_.length(), textLength);
}

ValidationChange TextSession::validateWhole(std::u16string_view text, Selection selection) {
  const ValidationChange change = validator_.validateAll(
      text, selection.start, validatorSelectionStart(selection.start, selection.end));
  unvalidated_.reset(static_cast<std::int64_t>(text.size()) + change.growth());
  return change;
}

ValidationChange TextSession::validateEdit(const SplitText& text, Selection selection) {
  // Everything that changed since the last judgement, as one edit of the text judged then, read
  // where the view keeps it: a keystroke reads only the units around it.
  const ChangeSpan::Span edit = unvalidated_.span().value_or(ChangeSpan::Span{});
  std::u16string scratch;
  const std::u16string_view replacement =
      text.view(static_cast<std::size_t>(edit.start), static_cast<std::size_t>(edit.end), scratch);
  const ValidationChange change = validator_.validateEdit(
      text,
      {static_cast<std::int32_t>(edit.start), static_cast<std::int32_t>(edit.referenceEnd),
       replacement},
      selection.start, validatorSelectionStart(selection.start, selection.end));
  unvalidated_.reset(static_cast<std::int64_t>(text.size()) + change.growth());
  return change;
}

void TextSession::validatorChangeWritten(const SplitText& before, const ValidationChange& change) {
  engineText_.viewWritten(before, change.start, change.end - change.start,
                          static_cast<std::int64_t>(change.replacement.size()));
}

void TextSession::viewWritten(const SplitText& before, std::int64_t location, std::int64_t removed,
                              std::int64_t inserted) {
  engineText_.viewWritten(before, location, removed, inserted);
  unvalidated_.add(location, removed, inserted);
}

void TextSession::engineTextReplaced(const void* view, std::uint64_t edits, std::int64_t length) {
  engineText_.engineTextShown(view, edits, length);
  validator_.forget();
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

Settling TextSession::settlingOf(bool viewPresent, bool viewComposing, bool viewHoldsAgreedText) {
  if (!viewPresent) return Settling::Nothing;
  if (viewComposing) return Settling::CompositionStep;
  return viewHoldsAgreedText ? Settling::Selection : Settling::Text;
}

}  // namespace nkb
