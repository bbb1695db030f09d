#include "keyboard/bridge/TextRelay.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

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

Selection selectionOf(const platform::TextInput& input) {
  const auto range = input.selectedTextRange();
  const auto beginning = input.beginningOfDocument();
  return {narrow(input.offsetFromPosition(beginning, range.start)),
          narrow(input.offsetFromPosition(beginning, range.end))};
}

// The longest prefix of `text` within `room` code units that ends between two user-perceived
// characters.
std::u16string prefixThatFits(const std::u16string& text, std::uint64_t room) {
  std::u16string prefix;
  for (const std::u16string& character : platform::userPerceivedCharacters(text)) {
    if (prefix.size() + character.size() > room) break;
    prefix += character;
  }
  return prefix;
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
  rules_ = nkb::EditRules::from(configuration);
  validator_.configure(rules_.characterValidation, rules_.lineType,
                       configuration.characterValidator());
}

// --- Should-change ------------------------------------------------------------------------------

bool TextRelay::shouldChange(platform::TextInput& input, platform::Range range,
                             const std::u16string& replacement) {
  noteUserEdit(input);
  if (!allows(input, range, replacement)) {
    engineText_.editRefused();
    return false;
  }
  engineText_.editAllowed(&input, static_cast<std::int64_t>(input.textLength()), range.location,
                          range.length, static_cast<std::int64_t>(replacement.size()));
  return true;
}

bool TextRelay::allows(platform::TextInput& input, platform::Range range,
                       const std::u16string& replacement) {
  const nkb::TypedEdit edit{
      .textLength = static_cast<std::int64_t>(input.textLength()),
      .location = range.location,
      .removed = range.length,
      .replacement = replacement,
      .currentViewLength =
          views_.current() ? static_cast<std::int64_t>(views_.current()->getTextLength()) : 0,
      .composing = input.isComposing(),
      .firstResponder = input.isFirstResponder(),
  };
  switch (nkb::judgeTypedEdit(rules_, edit, &NKBUtil::containsEmoji)) {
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

void TextRelay::textDidChange(platform::TextInput& input) {
  if (!isCurrentView(input)) {
    // An autofill view filled in the background reports only its own text.
    if (const auto type = views_.autofillTypeForHashCode(input.hash()); type != 0) {
      engine_.onAutofillUpdate(input.text(), narrow(type));
    }
    return;
  }
  relayEdit(input);
}

void TextRelay::noteUserEdit(const platform::TextInput& input) {
  if (isCurrentView(input) && input.isFirstResponder()) session_.userEdited();
}

void TextRelay::relayEdit(platform::TextInput& input) {
  noteEdit(input);
  noteUserEdit(input);  // a commit or a paste of the input method asks no question first
  if (input.isComposing()) {
    relayComposition(input);
    return;
  }
  if (composition_) {
    commitComposition(input);
    return;
  }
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
  if (!tellsEngineNow()) {
    heldRefusals_.push_back(reason);
    return;
  }
  extended_.onEditRefused(reason);
}

void TextRelay::tellHeldRefusals() {
  for (const nkb_EditRefusedReason reason : std::exchange(heldRefusals_, {})) {
    extended_.onEditRefused(reason);
  }
}

bool TextRelay::writeBackValidated(platform::TextInput& input) {
  if (rules_.characterValidation == NKB_VALIDATION_NONE) return false;
  const Selection selection = selectionOf(input);
  const std::int32_t selectionStart = nkb::validatorSelectionStart(selection.start, selection.end);
  const auto length = static_cast<std::int64_t>(input.textLength());
  nkb::ValidationChange change;
  if (!validator_.knowsText() || unvalidated_.length() != length) {
    change = validator_.validateAll(input.text(), selection.start, selectionStart);
  } else {
    // Everything that changed since the last judgement, as one edit of the text judged then,
    // read where the view keeps it: a keystroke reads only the units around it.
    const nkb::ChangeSpan::Span edit = unvalidated_.span().value_or(nkb::ChangeSpan::Span{});
    const platform::TextStorage& text = input.textStorage();
    const auto [before, after] = text.pieces();
    const std::u16string replacement = text.substr(static_cast<std::size_t>(edit.start),
                                                   static_cast<std::size_t>(edit.end - edit.start));
    change = validator_.validateEdit(nkb::SplitText{before, after},
                                     {narrow(edit.start), narrow(edit.referenceEnd), replacement},
                                     selection.start, selectionStart);
  }
  unvalidated_.reset(length + change.growth());
  if (!change.changed()) return false;
  // The validator keeps, re-cases or replaces each code unit, or drops it: only a text that
  // shrank lost something the user typed.
  const bool dropped = change.growth() < 0;
  input.undoManager().removeAllActions();
  const auto removed = static_cast<std::int64_t>(change.end - change.start);
  const auto inserted = static_cast<std::int64_t>(change.replacement.size());
  input.setTextInRange({change.start, removed}, change.replacement);
  engineText_.viewWritten(change.start, removed, inserted);
  moveCaret(input, nkb::caretAfterGrowth(selection.start, change.growth()));
  return dropped;
}

void TextRelay::writeBack(platform::TextInput& input, platform::Range range,
                          std::u16string_view replacement) {
  input.setTextInRange(range, replacement);
  const auto inserted = static_cast<std::int64_t>(replacement.size());
  engineText_.viewWritten(range.location, range.length, inserted);
  unvalidated_.add(range.location, range.length, inserted);
}

void TextRelay::noteEdit(const platform::TextInput& input) {
  const nkb::ViewChange change =
      engineText_.viewChanged(&input, static_cast<std::int64_t>(input.textLength()),
                              input.isComposing(), composition_.has_value());
  switch (change.kind) {
    case nkb::ViewChange::Kind::Told:
      unvalidated_.add(change.location, change.removed, change.inserted);
      break;
    case nkb::ViewChange::Kind::Untold:
      validator_.forget();  // it judges the whole text next
      break;
    case nkb::ViewChange::Kind::Unchanged:
      break;
  }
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
      engineText_.relay(static_cast<std::int64_t>(text.size()), selection,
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
  followAgreedText(input, order);
  engineText_.relayed(order);
}

void TextRelay::followAgreedText(const platform::TextInput& input, const nkb::RelayOrder& order) {
  using Mirror = nkb::RelayOrder::Mirror;
  const platform::TextStorage& text = input.textStorage();
  if (order.mirror == Mirror::Patch && lastText_ &&
      static_cast<std::int64_t>(lastText_->size()) == order.patchFrom) {
    const auto& patch = order.patch;
    lastText_->replace(static_cast<std::size_t>(patch.start),
                       static_cast<std::size_t>(patch.referenceEnd - patch.start),
                       text.substr(static_cast<std::size_t>(patch.start),
                                   static_cast<std::size_t>(patch.end - patch.start)));
  } else if (order.mirror != Mirror::Keep || !lastText_ || lastText_->size() != text.size()) {
    lastText_.emplace(input.text());
  }
  agreedAt_ = AgreedStamp{&text, text.edits()};
}

bool TextRelay::holdsAgreedText(const platform::TextInput& input) {
  const platform::TextStorage& text = input.textStorage();
  // Untouched since the two were last known equal: no need to read the text.
  if (agreedAt_ && agreedAt_->storage == &text && agreedAt_->edits == text.edits()) return true;
  // Before any exchange the engine holds an empty text.
  if (!lastText_) return text.empty();
  if (text.size() != lastText_->size() || !lastText_->equals(input.text())) return false;
  agreedAt_ = AgreedStamp{&text, text.edits()};
  return true;
}

void TextRelay::engineTextsTaken(std::uint64_t count) {
  const NKBInputView* current = views_.current();
  engineText_.textsTaken(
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
  // An engine that does not listen is told nothing: the selection is then not exchanged, and its
  // next update may move it back.
  if (!extended_.selectionChanged()) return;
  if (!isCurrentView(input) || !relaying() || composition_ || input.isComposing()) {
    return;
  }
  // A show or update the engine sent and the pump has yet to take sets the selection anyway.
  if (engineText_.textsPending()) return;
  // A text the engine has not heard yet travels with its selection in the next relayed edit.
  if (!holdsAgreedText(input)) return;
  const Selection selection = selectionOf(input);
  // Unless the engine already holds it: the selection it set, or one reported before.
  if (!engineText_.selectionMoved(selection)) return;
  extended_.onSelectionChanged(selection.start, selection.end);
}

void TextRelay::settleEditsMadeWhileWaiting() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  if (!input) return;
  if (input->isComposing()) {
    relayComposition(*input);  // unjudged, as every composition step
    return;
  }
  // Each edit was judged as it came. Before any exchange the engine holds an empty text (a
  // restore shows the keyboard so).
  if (holdsAgreedText(*input)) {
    selectionDidChange(*input);
  } else {
    relayToEngine(*input);
  }
  tellHeldRefusals();
}

// --- Compositions ------------------------------------------------------------------------------

void TextRelay::relayComposition(platform::TextInput& input) {
  const platform::TextRange marked = *input.markedTextRange();
  composition_ = nkb::Composition{marked.start.offset, marked.end.offset - marked.start.offset,
                                  static_cast<std::int64_t>(input.textLength())};
  if (!relaying()) return;  // as for any edit
  // As typed: the input method owns the marked text, so nothing is judged or written back.
  const Selection selection = selectionOf(input);
  relayText(input, selection);
  extended_.onCompositionUpdate(input.text(), selection.start, selection.end, marked.start.offset,
                                marked.end.offset);
  tellHeldRefusals();
}

void TextRelay::commitComposition(platform::TextInput& input) {
  const nkb::Composition ended = *composition_;
  composition_.reset();
  const auto committed = ended.committedIn(static_cast<std::int64_t>(input.textLength()));
  auto refused = judgeCommit(input, {committed.location, committed.length});
  if (writeBackValidated(input) && !refused) refused = NKB_EDIT_REFUSED_VALIDATION;
  // While a request waits, as for any edit, the next relayed edit carries the commit; a hide
  // that ends the composition itself relays it first, unless the engine has moved on to the
  // field of a show queued after it.
  if (tellsEngineNow()) {
    relayToEngine(input);
    const Selection agreed = engineText_.agreedSelection();
    extended_.onCompositionUpdate(input.text(), agreed.start, agreed.end, -1, -1);
    tellHeldRefusals();
  }
  if (refused) refuse(*refused);
}

std::optional<nkb_EditRefusedReason> TextRelay::judgeCommit(platform::TextInput& input,
                                                            platform::Range committed) {
  const std::u16string piece = input.textStorage().substr(
      static_cast<std::size_t>(committed.location), static_cast<std::size_t>(committed.length));
  const auto cut = nkb::judgeCommit(rules_, input.textLength(), piece, &NKBUtil::containsEmoji);
  if (!cut) return std::nullopt;
  const std::u16string kept = prefixThatFits(piece, cut->room);
  input.undoManager().removeAllActions();
  writeBack(input, committed, kept);
  moveCaret(input, narrow(committed.location + static_cast<std::int64_t>(kept.size())));
  return cut->reason;
}

void TextRelay::endComposition() {
  if (!composition_) return;
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  if (input && input->markedTextRange()) {
    endingForRequest_ = true;
    input->unmarkText();  // its did-change commits
    endingForRequest_ = false;
    return;
  }
  // The composing view is no longer current: nothing is left to commit.
  composition_.reset();
}

void TextRelay::discardComposition() {
  if (!composition_) return;
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  const auto marked = input ? input->markedTextRange() : std::nullopt;
  composition_.reset();
  if (!marked) return;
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

bool TextRelay::applyTextEditUpdate(const std::u16string& text, std::int32_t selectionStartPosition,
                                    std::int32_t selectionEndPosition, bool forced) {
  NKBInputView& view = *views_.current();
  // Never inside a character: a key typed there would split it.
  const Selection selection =
      nkb::selectionOnCharacterBoundaries(text, {selectionStartPosition, selectionEndPosition});
  selectionStartPosition = selection.start;
  selectionEndPosition = selection.end;
  const bool composing = composition_.has_value();
  if (composing) {
    if (!forced && nkb::sameCodeUnits(text, view.getText())) return false;  // the engine's echo
    composition_.reset();
    forced = true;  // the engine's text wins over the marked text
  }
  bool applied = false;
  try {
    if (forced || !lastText_ || !lastText_->equals(text)) {
      // The undo history is the replaced text's: undoing into the engine's text would bring
      // back what it no longer holds (a previous field's, a password).
      if (auto* input = dynamic_cast<platform::TextInput*>(&view)) {
        input->undoManager().removeAllActions();
      }
      heldRefusals_.clear();  // the edits they were about are gone
      view.changeText(text);
      lastText_.emplace(text);
      agreedAt_.reset();
      engineText_.engineTextShown(static_cast<std::int64_t>(text.size()));
      validator_.forget();
      applied = true;
      view.changeSelection(selectionStartPosition, selectionEndPosition);
      engineText_.selectionAgreed(selection);
    } else {
      // The view holds the engine's text already, which the engine holds from now on too, also
      // when it last heard another one (a text relayed after it sent a show).
      const auto* input = dynamic_cast<const platform::TextInput*>(&view);
      if (input && holdsAgreedText(*input)) {
        engineText_.engineTextShown(static_cast<std::int64_t>(text.size()));
      }
      if (selection != engineText_.agreedSelection()) {
        view.changeSelection(selectionStartPosition, selectionEndPosition);
        engineText_.selectionAgreed(selection);
        applied = true;
      }
    }
  } catch (const std::exception&) {
    // A refused update leaves the view as the platform left it; the engine's next update or the
    // user's next edit brings both sides together again.
  }
  if (composing) {
    const Selection agreed = engineText_.agreedSelection();
    extended_.onCompositionUpdate(view.getText(), agreed.start, agreed.end, -1, -1);
  }
  return applied;
}

void TextRelay::relayAppliedUpdate() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  if (!input || input->isComposing()) return;
  // The engine holds the last text relayed to it, which its update no longer is: all of it is
  // replaced.
  engineText_.engineHoldsLastRelayed(static_cast<std::int64_t>(input->textLength()));
  relayToEngine(*input);
}
