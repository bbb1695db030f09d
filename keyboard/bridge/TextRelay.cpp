#include "keyboard/bridge/TextRelay.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "keyboard/bridge/CharacterBoundaries.h"
#include "keyboard/session/Caret.h"
#include "keyboard/session/EditJudge.h"
#include "keyboard/text/CodeUnits.h"
#include "keyboard/util/NKBUtil.h"
#include "nkb/nkb.h"
#include "platform/CharacterBoundaries.h"
#include "platform/Environment.h"

namespace {

constexpr std::int32_t kDeleteKey = 1;

std::int32_t narrow(std::int64_t value) {
  return static_cast<std::int32_t>(value);
}

using nkb::Selection;

nkb::SplitText splitOf(const platform::TextStorage& text) {
  const auto [before, after] = text.pieces();
  return {before, after};
}

Selection selectionOf(const platform::TextInput& input) {
  const auto range = input.selectedTextRange();
  const auto beginning = input.beginningOfDocument();
  return {narrow(input.offsetFromPosition(beginning, range.start)),
          narrow(input.offsetFromPosition(beginning, range.end))};
}

// The view's text where the view keeps it, for the units the session asks to see.
class StorageUnits final : public nkb::TextUnits {
 public:
  explicit StorageUnits(const platform::TextStorage& text) : text_(text) {}
  char16_t at(std::int64_t index) const override { return text_[static_cast<std::size_t>(index)]; }

 private:
  const platform::TextStorage& text_;
};

}  // namespace

void TextRelay::adoptRules(const NKBNativeKeyboardConfiguration& configuration) {
  textSession_.adoptRules(configuration);
}

// --- Should-change ------------------------------------------------------------------------------

bool TextRelay::shouldChange(platform::TextInput& input, platform::Range range,
                             const std::u16string& replacement) {
  const platform::TextStorage& text = input.textStorage();
  const NKBInputView* current = views_.current();
  const nkb::EditQuestion question{
      .view = &text,
      .text = splitOf(text),
      .location = range.location,
      .removed = range.length,
      .replacement = replacement,
      .currentViewLength = current ? static_cast<std::int64_t>(current->getTextLength()) : 0,
      .currentView = isCurrentView(input),
      .composing = input.isComposing(),
      .firstResponder = input.isFirstResponder(),
  };
  switch (textSession_.shouldChange(question, &NKBUtil::containsEmoji)) {
    case nkb::EditVerdict::Allow:
      return true;
    case nkb::EditVerdict::Done:
      engine_.onKeyboardDone();
      return false;
    case nkb::EditVerdict::RefuseCharacterLimit:
      refuse(NKB_EDIT_REFUSED_CHARACTER_LIMIT);
      return false;
    case nkb::EditVerdict::RefuseEmoji:
      refuse(NKB_EDIT_REFUSED_EMOJI);
      return false;
  }
  return true;
}

// --- Did-change ---------------------------------------------------------------------------------

bool TextRelay::isCurrentView(const platform::View& view) const {
  const NKBInputView* current = views_.current();
  return current && view.hash() == current->getHashCode();
}

nkb::RelayGate TextRelay::gate() const {
  return {.requestInProgress = session_.requestInProgress(),
          .showWaiting = requests_.showWaiting()};
}

void TextRelay::textDidChange(platform::TextInput& input) {
  const bool current = isCurrentView(input);
  const std::int64_t autofillType = current ? 0 : views_.autofillTypeForHashCode(input.hash());
  const nkb::ViewChanged changed{.view = &input.textStorage(),
                                 .length = static_cast<std::int64_t>(input.textLength()),
                                 .change = {.currentView = current,
                                            .autofillView = autofillType != 0,
                                            .viewComposing = input.isComposing()},
                                 .firstResponder = input.isFirstResponder()};
  switch (textSession_.didChange(changed)) {
    case nkb::EditRoute::Ignored:
      return;
    case nkb::EditRoute::AutofillText:
      engine_.onAutofillUpdate(input.text(), narrow(autofillType));
      return;
    case nkb::EditRoute::CompositionStep:
      relayComposition(input);
      return;
    case nkb::EditRoute::Commit:
      commitComposition(input);
      return;
    case nkb::EditRoute::Edit:
      relayEdit(input);
      return;
  }
}

void TextRelay::relayEdit(platform::TextInput& input) {
  // Judged at once, as when no request waits, so that the same keys give the same text however
  // soon they come; while a show or hide is in progress only the relaying waits (the next
  // relayed edit carries this one). While a show waits, the edit is the previous field's: the
  // show's text replaces it, and it is never relayed.
  const bool dropped = writeBackValidated(input);
  if (relaying()) {
    relayToEngine(input);
    tellHeldRefusals();
  }
  // After the text, so the engine knows what the refusal left.
  if (dropped) refuse(NKB_EDIT_REFUSED_VALIDATION);
}

void TextRelay::refuse(nkb_EditRefusedReason reason) {
  // Until the engine has heard the text that the refusal left.
  if (textSession_.tellNow(reason, gate())) extended_.onEditRefused(reason);
}

void TextRelay::tellHeldRefusals() {
  for (const nkb_EditRefusedReason reason : textSession_.takeHeldRefusals()) {
    extended_.onEditRefused(reason);
  }
}

bool TextRelay::writeBackValidated(platform::TextInput& input) {
  const nkb::ValidationScope scope =
      textSession_.validationScope(static_cast<std::int64_t>(input.textLength()));
  if (scope == nkb::ValidationScope::None) return false;
  const Selection selection = selectionOf(input);
  const nkb::ValidationChange change =
      scope == nkb::ValidationScope::Whole
          ? textSession_.validateWhole(input.text(), selection)
          : textSession_.validateEdit(splitOf(input.textStorage()), selection);
  if (!change.changed()) return false;
  // The validator keeps, re-cases or replaces each code unit, or drops it: only a text that
  // shrank lost something the user typed.
  const bool dropped = change.growth() < 0;
  input.undoManager().removeAllActions();
  textSession_.validatorChangeWritten(splitOf(input.textStorage()), change);
  input.setTextInRange({change.start, static_cast<std::int64_t>(change.end - change.start)},
                       change.replacement);
  moveCaret(input, nkb::caretAfterGrowth(selection.start, change.growth()));
  return dropped;
}

void TextRelay::writeBack(platform::TextInput& input, platform::Range range,
                          std::u16string_view replacement) {
  textSession_.viewWritten(splitOf(input.textStorage()), range.location, range.length,
                           static_cast<std::int64_t>(replacement.size()));
  input.setTextInRange(range, replacement);
}

void TextRelay::relayToEngine(platform::TextInput& input) {
  relayText(input, selectionOf(input));
  // Only single-line views serve autofill: any other answers 0.
  if (const auto type = views_.autofillTypeForHashCode(input.hash()); type != 0) {
    engine_.onAutofillUpdate(input.text(), narrow(type));
  }
}

void TextRelay::relayText(const platform::TextInput& input, Selection selection) {
  // Read where the view keeps it, not gathered into one string: a delta reads only the units that
  // changed.
  const platform::TextStorage& text = input.textStorage();
  const nkb::RelayOrder order =
      textSession_.engineText().relay(static_cast<std::int64_t>(text.size()), selection,
                                      extended_.textEditDelta() != nullptr, StorageUnits(text));
  if (order.whole) {
    const auto [before, after] = text.pieces();
    engine_.onTextEditUpdate(before, after, selection.start, selection.end);
  } else {
    const auto& delta = order.delta;
    extended_.onTextEditDelta(narrow(delta.start), narrow(delta.referenceEnd),
                              text.substr(static_cast<std::size_t>(delta.start),
                                          static_cast<std::size_t>(delta.end - delta.start)),
                              selection.start, selection.end);
  }
  textSession_.engineText().relayed(order, &text, text.edits());
}

bool TextRelay::holdsAgreedText(const platform::TextInput& input) {
  const platform::TextStorage& text = input.textStorage();
  return textSession_.engineText().viewHoldsAgreedText(&text, text.edits(), splitOf(text));
}

bool TextRelay::isAgreedText(const std::u16string& text) const {
  const auto* input = dynamic_cast<const platform::TextInput*>(views_.current());
  if (!input) return false;
  const platform::TextStorage& storage = input->textStorage();
  return textSession_.engineText().isAgreedText(text, &storage, storage.edits(), splitOf(storage));
}

void TextRelay::engineTextsTaken(std::uint64_t count) {
  const NKBInputView* current = views_.current();
  textSession_.engineText().textsTaken(
      count,
      current ? std::optional(static_cast<std::int64_t>(current->getTextLength())) : std::nullopt);
}

void TextRelay::moveCaret(platform::TextInput& input, std::int32_t caret) {
  try {
    // A text view refuses a caret outside its text, as the platform's does; a text field finds
    // no position there and keeps its selection.
    if (auto* view = dynamic_cast<platform::TextView*>(&input)) {
      view->setSelectedRange({caret, 0});
    } else {
      const auto position = input.positionFromPosition(input.beginningOfDocument(), caret);
      input.setSelectedTextRange(input.textRangeFromPosition(position, position));
    }
  } catch (const std::exception&) {
    platform::Environment::current().log().write("iOS: Failed to change caret: " +
                                                 std::to_string(caret));
  }
}

// --- Selection moves and edits made while a show waited ----------------------------------------

void TextRelay::selectionDidChange(platform::TextInput& input) {
  const nkb::SelectionMove move{
      .engineListens = extended_.selectionChanged() != nullptr,
      .currentView = isCurrentView(input),
      .viewComposing = input.isComposing(),
      .engineTextsPending = textSession_.engineText().textsPending(),
  };
  if (!textSession_.reportsSelection(move, gate(), [&] { return holdsAgreedText(input); })) {
    return;
  }
  const Selection selection = selectionOf(input);
  // Unless the engine already holds it: the selection it set, or one reported before.
  if (!textSession_.engineText().selectionMoved(selection)) return;
  extended_.onSelectionChanged(selection.start, selection.end);
}

void TextRelay::settleEditsMadeWhileWaiting() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  // Each edit was judged as it came.
  switch (nkb::TextSession::settlingOf(input != nullptr, input && input->isComposing(),
                                       input && holdsAgreedText(*input))) {
    case nkb::Settling::Nothing:
      return;
    case nkb::Settling::CompositionStep:
      relayComposition(*input);  // unjudged, as every composition step
      return;
    case nkb::Settling::Selection:
      selectionDidChange(*input);
      break;
    case nkb::Settling::Text:
      relayToEngine(*input);
      break;
  }
  tellHeldRefusals();
}

// --- Compositions ------------------------------------------------------------------------------

void TextRelay::relayComposition(platform::TextInput& input) {
  const platform::TextRange marked = *input.markedTextRange();
  textSession_.compositionMarked({marked.start.offset, marked.end.offset - marked.start.offset,
                                  static_cast<std::int64_t>(input.textLength())});
  if (!relaying()) return;  // as for any edit
  // As typed: the input method owns the marked text, so nothing is judged or written back.
  const Selection selection = selectionOf(input);
  relayText(input, selection);
  extended_.onCompositionUpdate(input.text(), selection.start, selection.end, marked.start.offset,
                                marked.end.offset);
  tellHeldRefusals();
}

void TextRelay::commitComposition(platform::TextInput& input) {
  const nkb::Composition ended = textSession_.takeEndedComposition();
  const auto committed = ended.committedIn(static_cast<std::int64_t>(input.textLength()));
  auto refused = judgeCommit(input, {committed.location, committed.length});
  if (writeBackValidated(input) && !refused) refused = NKB_EDIT_REFUSED_VALIDATION;
  // While a request waits, as for any edit, the next relayed edit carries the commit; a hide
  // that ends the composition itself relays it first, unless the engine has moved on to the
  // field of a show queued after it.
  if (tellsEngineNow()) {
    relayToEngine(input);
    const Selection agreed = textSession_.engineText().agreedSelection();
    extended_.onCompositionUpdate(input.text(), agreed.start, agreed.end, -1, -1);
    tellHeldRefusals();
  }
  if (refused) refuse(*refused);
}

std::optional<nkb_EditRefusedReason> TextRelay::judgeCommit(platform::TextInput& input,
                                                            platform::Range committed) {
  const std::u16string piece = input.textStorage().substr(
      static_cast<std::size_t>(committed.location), static_cast<std::size_t>(committed.length));
  const auto cut =
      nkb::judgeCommit(textSession_.rules(), input.textLength(), piece, &NKBUtil::containsEmoji);
  if (!cut) return std::nullopt;
  // Cut between two user-perceived characters, as the device's boundaries tell them.
  const std::u16string kept =
      piece.substr(0, nkb::unitsThatFit(platform::userPerceivedCharacters(piece), cut->room));
  input.undoManager().removeAllActions();
  writeBack(input, committed, kept);
  moveCaret(input, narrow(committed.location + static_cast<std::int64_t>(kept.size())));
  return cut->reason;
}

void TextRelay::endComposition() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  using End = nkb::TextSession::CompositionEnd;
  if (textSession_.endForRequest(input && input->markedTextRange()) != End::Unmark) return;
  input->unmarkText();  // its did-change commits
  textSession_.requestEndedComposition();
}

void TextRelay::discardComposition() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  const auto marked = input ? input->markedTextRange() : std::nullopt;
  using End = nkb::TextSession::CompositionEnd;
  // Unmark comes only with marked text; the compiler cannot tell.
  if (textSession_.discard(marked.has_value()) != End::Unmark || !marked) return;
  writeBack(*input, {marked->start.offset, marked->end.offset - marked->start.offset}, u"");
  const Selection selection = selectionOf(*input);
  extended_.onCompositionUpdate(input->text(), selection.start, selection.end, -1, -1);
}

// --- End of editing and the delete key ----------------------------------------------------------

void TextRelay::didEndEditing(platform::TextInput& input) {
  const auto* view = dynamic_cast<const NKBSingleLineView*>(&input);
  session_.viewEndedEditing(view && view->getAutofillType() != 0,
                            platform::Environment::current().uptime(), effects_);
}

void TextRelay::deleteKeyPressed() {
  engine_.onSpecialKeyPressed(kDeleteKey);
}

// --- The engine's text updates ------------------------------------------------------------------

bool TextRelay::setText(const std::u16string& text, Selection asked, bool forced) {
  NKBInputView& view = *views_.current();
  auto* input = dynamic_cast<platform::TextInput*>(&view);
  // Never inside a character: a key typed there would split it.
  const Selection selection = nkb::selectionOnCharacterBoundaries(text, asked);
  const nkb::UpdatePlan plan = textSession_.planUpdate(
      forced, [&] { return nkb::sameCodeUnits(text, view.getText()); },
      [&] { return isAgreedText(text); });
  if (!plan.applies) return false;
  bool applied = false;
  try {
    if (plan.replacesText) {
      // The undo history is the replaced text's: undoing into the engine's text would bring
      // back what it no longer holds (a previous field's, a password).
      if (input) input->undoManager().removeAllActions();
      view.changeText(text);
      const platform::TextStorage* storage = input ? &input->textStorage() : nullptr;
      textSession_.engineTextReplaced(storage, storage ? storage->edits() : 0,
                                      static_cast<std::int64_t>(text.size()));
      applied = true;
      view.changeSelection(selection.start, selection.end);
      textSession_.engineText().selectionAgreed(selection);
    } else {
      // The view holds the engine's text already, which the engine holds from now on too, also
      // when it last heard another one (a text relayed after it sent a show).
      if (input && holdsAgreedText(*input)) {
        engineTextShown(input, static_cast<std::int64_t>(text.size()));
      }
      if (selection != textSession_.engineText().agreedSelection()) {
        view.changeSelection(selection.start, selection.end);
        textSession_.engineText().selectionAgreed(selection);
        applied = true;
      }
    }
  } catch (const std::exception&) {
    // A refused update leaves the view as the platform left it; the engine's next update or the
    // user's next edit brings both sides together again.
  }
  if (plan.endsComposition) {
    const Selection agreed = textSession_.engineText().agreedSelection();
    extended_.onCompositionUpdate(view.getText(), agreed.start, agreed.end, -1, -1);
  }
  return applied;
}

void TextRelay::engineTextShown(const platform::TextInput* input, std::int64_t length) {
  const platform::TextStorage* storage = input ? &input->textStorage() : nullptr;
  textSession_.engineText().engineTextShown(storage, storage ? storage->edits() : 0, length);
}

void TextRelay::relayAppliedUpdate() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  if (!input || input->isComposing()) return;
  // The engine holds the last text relayed to it, which its update no longer is: all of it is
  // replaced.
  textSession_.engineText().engineHoldsLastRelayed(static_cast<std::int64_t>(input->textLength()));
  relayToEngine(*input);
}
