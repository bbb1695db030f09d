#include "keyboard/bridge/TextRelay.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "keyboard/text/CodeUnits.h"
#include "keyboard/util/NKBUtil.h"
#include "nkb/nkb.h"
#include "platform/Environment.h"
#include "platform/TextBoundaries.h"

namespace {

constexpr std::int32_t kMultiLineNewline = NKB_LINE_TYPE_MULTI_LINE_NEWLINE;
constexpr std::int32_t kDeleteKey = 1;

std::int32_t narrow(std::int64_t value) {
  return static_cast<std::int32_t>(value);
}

// 32-bit signed arithmetic that wraps instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int64_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint64_t>(b));
}

struct Selection {
  std::int32_t start;
  std::int32_t end;
};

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

// Whether the view holds the agreed text (an empty one when there is none yet).
bool sameText(const platform::TextInput& input,
              const std::optional<platform::TextStorage>& agreed) {
  if (!agreed) return input.textLength() == 0;
  return input.textLength() == agreed->size() && agreed->equals(input.text());
}

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void TextRelay::adoptRules(const NKBNativeKeyboardConfiguration& configuration) {
  characterValidation_ = configuration.characterValidation();
  emojisAllowed_ = configuration.emojisAllowed();
  // A negative limit becomes a very large one, which no text reaches.
  characterLimit_ =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(configuration.characterLimit()));

  textValidator_.setValidation(characterValidation_);
  textValidator_.setLineType(configuration.lineType());
  textValidator_.setValidator(configuration.characterValidator());
  lineType_ = configuration.lineType();
  validator_.configure(characterValidation_, lineType_, configuration.characterValidator());
}

// --- Should-change ------------------------------------------------------------------------------

bool TextRelay::shouldChangeCharactersInRange(platform::TextField& field, platform::Range range,
                                              const std::u16string& replacement) {
  return shouldChange(field, range, replacement);
}

bool TextRelay::shouldChangeTextInRange(platform::TextView& view, platform::Range range,
                                        const std::u16string& replacement) {
  return shouldChange(view, range, replacement);
}

bool TextRelay::shouldChange(platform::TextInput& input, platform::Range range,
                             const std::u16string& replacement) {
  toldEdit_.reset();
  if (!allows(input, range, replacement)) return false;
  const auto inserted = static_cast<std::int64_t>(replacement.size());
  toldEdit_ = ToldEdit{&input, range.location, range.length, inserted,
                       static_cast<std::int64_t>(input.textLength()) - range.length + inserted};
  return true;
}

bool TextRelay::allows(platform::TextInput& input, platform::Range range,
                       const std::u16string& replacement) {
  if (replacement.empty()) return true;  // deleting is always allowed
  // Marked text is provisional: the field's rules judge it once it is committed.
  if (input.isComposing()) return true;
  if (lineType_ != kMultiLineNewline && replacement == u"\n") {
    engine_.onKeyboardDone();
    return false;
  }
  if (!emojisAllowed_ && characterLimit_ != 0 &&
      views_.current()->getText().size() >= characterLimit_) {
    // The length the edit would leave, without building the text.
    const auto length = static_cast<std::int64_t>(input.textLength());
    const std::int64_t location = std::clamp<std::int64_t>(range.location, 0, length);
    const std::int64_t removed = std::clamp<std::int64_t>(range.length, 0, length - location);
    const auto resulting = static_cast<std::uint64_t>(
        length - removed + static_cast<std::int64_t>(replacement.size()));
    if (resulting > characterLimit_) {
      refuse(NKB_EDIT_REFUSED_CHARACTER_LIMIT);
      return false;
    }
  }
  if (input.isFirstResponder() && !emojisAllowed_ && NKBUtil::containsEmoji(replacement)) {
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

void TextRelay::textFieldDidChange(platform::TextField& field) {
  if (!isCurrentView(field)) {
    // An autofill view filled in the background reports only its own text.
    if (const auto type = views_.autofillTypeForHashCode(field.hash()); type != 0) {
      engine_.onAutofillUpdate(field.text(), narrow(type));
    }
    return;
  }
  relayEdit(field, true);
}

void TextRelay::textViewDidChange(platform::TextView& view) {
  relayEdit(view, false);
}

void TextRelay::relayEdit(platform::TextInput& input, bool isTextField) {
  noteEdit(input);
  if (input.isComposing()) {
    relayComposition(input);
    return;
  }
  if (composition_) {
    commitComposition(input, isTextField);
    return;
  }
  if (requestInProgress_)
    return;  // a show or hide is in progress: the next relayed edit carries it

  const bool validatorChanged = writeBackValidated(input, isTextField);
  relayToEngine(input, isTextField);
  // After the text, so the engine knows what the refusal left.
  if (validatorChanged) refuse(NKB_EDIT_REFUSED_VALIDATION);
}

bool TextRelay::writeBackValidated(platform::TextInput& input, bool isTextField) {
  if (characterValidation_ == 0) return false;
  const Selection selection = selectionOf(input);
  const std::int32_t selectionStart =
      wrappingAdd(selection.end, -static_cast<std::int64_t>(selection.start)) > 0 ? selection.start
                                                                                  : -1;
  const auto length = static_cast<std::int64_t>(input.textLength());
  nkb::ValidationChange change;
  if (!validator_.knowsText() || unvalidated_.length() != length) {
    change = validator_.validateAll(input.text(), selection.start, selectionStart);
  } else {
    // Everything that changed since the last judgement, as one edit of the text judged then,
    // read where the view keeps it: a keystroke reads only the units around it.
    const ChangeSpan::Span edit = unvalidated_.span().value_or(ChangeSpan::Span{});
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
  std::u16string validated = input.text();
  validated.replace(static_cast<std::size_t>(change.start),
                    static_cast<std::size_t>(change.end - change.start), change.replacement);
  input.undoManager().removeAllActions();
  const auto removed = static_cast<std::int64_t>(change.end - change.start);
  const auto inserted = static_cast<std::int64_t>(change.replacement.size());
  input.setText(std::move(validated));
  unrelayed_.add(change.start, removed, inserted);
  moveCaret(input, isTextField, wrappingAdd(selection.start, change.growth()));
  return true;
}

void TextRelay::writeBack(platform::TextInput& input, std::u16string text, std::int64_t location,
                          std::int64_t removed, std::int64_t inserted) {
  input.setText(std::move(text));
  unrelayed_.add(location, removed, inserted);
  unvalidated_.add(location, removed, inserted);
}

void TextRelay::noteEdit(const platform::TextInput& input) {
  const auto length = static_cast<std::int64_t>(input.textLength());
  const auto told = std::exchange(toldEdit_, std::nullopt);
  if (told && told->input == &input && told->resultingLength == length) {
    unrelayed_.add(told->location, told->removed, told->inserted);
    unvalidated_.add(told->location, told->removed, told->inserted);
  } else if (!composition_ || input.isComposing() || length != unrelayed_.length()) {
    // Marked text committed as it stands changes nothing; any other change nobody told of is
    // taken whole.
    unrelayed_.addUnknown(length);
    validator_.forget();
  }
}

void TextRelay::relayToEngine(platform::TextInput& input, bool isTextField) {
  const Selection relayed = selectionOf(input);
  relayText(input, relayed.start, relayed.end);
  if (isTextField) {
    if (const auto type = views_.autofillTypeForHashCode(input.hash()); type != 0) {
      engine_.onAutofillUpdate(input.text(), narrow(type));
    }
  }
}

void TextRelay::relayText(const platform::TextInput& input, std::int32_t selectionStart,
                          std::int32_t selectionEnd) {
  // Read where the view keeps it, not gathered into one string: the delta relay reads only the
  // units that changed.
  const platform::TextStorage& text = input.textStorage();
  textsRelayed_.fetch_add(1, std::memory_order_acq_rel);
  if (extended_.textEditDelta()) {
    relayDelta(input, selectionStart, selectionEnd);
  } else {
    const auto [before, after] = text.pieces();
    engine_.onTextEditUpdate(before, after, selectionStart, selectionEnd);
  }
  // The agreed text follows the view by the units that changed, when it is the span's reference.
  const auto& span = unrelayed_.span();
  if (lastText_ && span && lastTextIsReference_ &&
      static_cast<std::int64_t>(lastText_->size()) == unrelayed_.referenceLength() &&
      static_cast<std::int64_t>(text.size()) == unrelayed_.length()) {
    lastText_->replace(static_cast<std::size_t>(span->start),
                       static_cast<std::size_t>(span->referenceEnd - span->start),
                       text.substr(static_cast<std::size_t>(span->start),
                                   static_cast<std::size_t>(span->end - span->start)));
  } else if (!lastText_ || span || !lastTextIsReference_ || lastText_->size() != text.size()) {
    lastText_.emplace(input.text());
  }
  lastTextIsReference_ = true;
  lastRelayedLength_ = static_cast<std::int64_t>(text.size());
  unrelayed_.reset(lastRelayedLength_);
  lastSelectionStartPosition_ = selectionStart;
  lastSelectionEndPosition_ = selectionEnd;
}

void TextRelay::relayDelta(const platform::TextInput& input, std::int32_t selectionStart,
                           std::int32_t selectionEnd) {
  const platform::TextStorage& text = input.textStorage();
  const auto length = static_cast<std::int64_t>(text.size());
  ChangeSpan::Span delta{0, 0, 0};
  if (const auto sent = engineTextNotTaken()) {
    // The engine holds a text of its own that the view has not taken: all of it is replaced.
    delta = {0, *sent, length};
  } else if (unrelayed_.length() != length) {
    delta = {0, unrelayed_.referenceLength(), length};  // the view changed untold: all of it
  } else if (const auto& span = unrelayed_.span()) {
    delta = *span;
    // Never half a surrogate pair: the replacement goes out as UTF-8. Around the span the two
    // texts are the same, so both ends widen alike.
    if (delta.start > 0 && isHighSurrogate(text[static_cast<std::size_t>(delta.start - 1)])) {
      --delta.start;
    }
    if (delta.end < length && isLowSurrogate(text[static_cast<std::size_t>(delta.end)])) {
      ++delta.end;
      ++delta.referenceEnd;
    }
  }
  {
    std::lock_guard lock(engineTextsLock_);
    // The engine's own texts are superseded now, also those the pump has yet to take.
    if (engineTextsSeen_ != engineTextsSent_) engineTextsSuperseded_ = engineTextsSent_;
    engineTextsSeen_ = engineTextsSent_;
  }
  extended_.onTextEditDelta(narrow(delta.start), narrow(delta.referenceEnd),
                            text.substr(static_cast<std::size_t>(delta.start),
                                        static_cast<std::size_t>(delta.end - delta.start)),
                            selectionStart, selectionEnd);
}

void TextRelay::engineSentText(std::int64_t length) {
  std::lock_guard lock(engineTextsLock_);
  ++engineTextsSent_;
  lastSentLength_ = length;
}

std::uint64_t TextRelay::engineTextsSent() const {
  std::lock_guard lock(engineTextsLock_);
  return engineTextsSent_;
}

void TextRelay::engineTextsTaken(std::uint64_t count) {
  bool superseded = false;
  {
    std::lock_guard lock(engineTextsLock_);
    superseded = count > engineTextsTaken_ && count <= engineTextsSuperseded_;
    engineTextsTaken_ = std::max(engineTextsTaken_, count);
    engineTextsSeen_ = std::max(engineTextsSeen_, count);
  }
  if (!superseded || !views_.current()) return;
  // Every text the pump just took was sent before the last relayed text, which the engine holds
  // instead: the view's text goes to it whole with the next relayed edit.
  unrelayed_.reset(lastRelayedLength_);
  unrelayed_.addUnknown(static_cast<std::int64_t>(views_.current()->getText().size()));
  lastTextIsReference_ = false;
}

bool TextRelay::engineTextsPending() const {
  std::lock_guard lock(engineTextsLock_);
  return engineTextsTaken_ != engineTextsSent_;
}

std::optional<std::int64_t> TextRelay::engineTextNotTaken() const {
  std::lock_guard lock(engineTextsLock_);
  if (engineTextsSent_ == engineTextsSeen_) return std::nullopt;
  return lastSentLength_;
}

void TextRelay::moveCaret(platform::TextInput& input, bool isTextField, std::int32_t caret) {
  try {
    if (isTextField) {
      const auto position = input.positionFromPosition(input.beginningOfDocument(), caret);
      input.setSelectedTextRange(input.textRangeFromPosition(position, position));
    } else {
      static_cast<platform::TextView&>(input).setSelectedRange({caret, 0});
    }
  } catch (const std::exception&) {
    platform::Environment::current().log().write("iOS: Failed to change caret: " +
                                                 std::to_string(caret));
  }
}

// --- Selection moves and edits made while a show waited ----------------------------------------

void TextRelay::textFieldDidChangeSelection(platform::TextField& field) {
  selectionMoved(field);
}

void TextRelay::textViewDidChangeSelection(platform::TextView& view) {
  selectionMoved(view);
}

void TextRelay::selectionMoved(platform::TextInput& input) {
  // An engine that does not listen is told nothing: the selection is then not exchanged, and its
  // next update may move it back.
  if (!extended_.selectionChanged()) return;
  if (!isCurrentView(input) || requestInProgress_ || composition_ || input.isComposing()) return;
  // A show or update the engine sent and the pump has yet to take sets the selection anyway.
  if (engineTextsPending()) return;
  // A text the engine has not heard yet travels with its selection in the next relayed edit.
  if (!sameText(input, lastText_)) return;
  const Selection selection = selectionOf(input);
  // The engine already holds it: the selection it set, or one reported before.
  if (selection.start == lastSelectionStartPosition_ &&
      selection.end == lastSelectionEndPosition_) {
    return;
  }
  lastSelectionStartPosition_ = selection.start;
  lastSelectionEndPosition_ = selection.end;
  extended_.onSelectionChanged(selection.start, selection.end);
}

void TextRelay::settleEditsMadeWhileWaiting() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  if (!input) return;
  if (input->isComposing()) {
    relayComposition(*input);  // unjudged, as every composition step
    return;
  }
  // Before any exchange the engine holds an empty text (a restore shows the keyboard so).
  if (sameText(*input, lastText_)) {
    selectionMoved(*input);
    return;
  }
  const bool isTextField = dynamic_cast<platform::TextField*>(input) != nullptr;
  const bool validatorChanged = writeBackValidated(*input, isTextField);
  relayToEngine(*input, isTextField);
  if (validatorChanged) refuse(NKB_EDIT_REFUSED_VALIDATION);
}

// --- Compositions ------------------------------------------------------------------------------

void TextRelay::relayComposition(platform::TextInput& input) {
  const platform::TextRange marked = *input.markedTextRange();
  composition_ = Composition{marked.start.offset, marked.end.offset - marked.start.offset,
                             static_cast<std::int64_t>(input.text().size())};
  if (requestInProgress_) return;  // as for any edit: the next relayed change carries it
  // As typed: the input method owns the marked text, so nothing is judged or written back.
  const Selection selection = selectionOf(input);
  relayText(input, selection.start, selection.end);
  extended_.onCompositionUpdate(input.text(), selection.start, selection.end, marked.start.offset,
                                marked.end.offset);
}

void TextRelay::commitComposition(platform::TextInput& input, bool isTextField) {
  const Composition ended = *composition_;
  composition_.reset();
  // The committed text is the marked range, shrunk by whatever the last change removed (an
  // empty marked text removes it all).
  const auto length = static_cast<std::int64_t>(input.text().size());
  const std::int64_t location = std::clamp<std::int64_t>(ended.start, 0, length);
  const std::int64_t committed =
      std::clamp<std::int64_t>(ended.length + length - ended.textLength, 0, length - location);
  auto refused = judgeCommit(input, isTextField, {location, committed});
  if (writeBackValidated(input, isTextField) && !refused) refused = NKB_EDIT_REFUSED_VALIDATION;
  // While a request waits, as for any edit, the next relayed edit carries the commit; a show or
  // hide that ends the composition itself relays it first.
  if (!requestInProgress_ || endingForRequest_) {
    relayToEngine(input, isTextField);
    extended_.onCompositionUpdate(input.text(), lastSelectionStartPosition_,
                                  lastSelectionEndPosition_, -1, -1);
  }
  if (refused) refuse(*refused);
}

std::optional<nkb_EditRefusedReason> TextRelay::judgeCommit(platform::TextInput& input,
                                                            bool isTextField,
                                                            platform::Range committed) {
  const std::u16string& text = input.text();
  const auto location = static_cast<std::size_t>(committed.location);
  const std::u16string piece = text.substr(location, static_cast<std::size_t>(committed.length));
  std::u16string kept;
  nkb_EditRefusedReason reason;
  if (!emojisAllowed_ && NKBUtil::containsEmoji(piece)) {
    reason = NKB_EDIT_REFUSED_EMOJI;  // refused whole, as a typed edit with an emoji is
  } else {
    // Unlike a typed edit, a commit is cut whatever the emoji policy: the user never saw the
    // limit while composing.
    if (characterLimit_ == 0) return std::nullopt;
    const std::uint64_t before = text.size() - piece.size();
    const std::uint64_t room = before >= characterLimit_ ? 0 : characterLimit_ - before;
    if (piece.size() <= room) return std::nullopt;
    kept = prefixThatFits(piece, room);
    reason = NKB_EDIT_REFUSED_CHARACTER_LIMIT;
  }
  std::u16string judged = text;
  judged.replace(location, piece.size(), kept);
  input.undoManager().removeAllActions();
  writeBack(input, std::move(judged), committed.location, committed.length,
            static_cast<std::int64_t>(kept.size()));
  moveCaret(input, isTextField,
            narrow(committed.location + static_cast<std::int64_t>(kept.size())));
  return reason;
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
  std::u16string text = input->text();
  const std::int64_t markedLength = marked->end.offset - marked->start.offset;
  text.erase(static_cast<std::size_t>(marked->start.offset),
             static_cast<std::size_t>(markedLength));
  writeBack(*input, std::move(text), marked->start.offset, markedLength, 0);
  const Selection selection = selectionOf(*input);
  extended_.onCompositionUpdate(input->text(), selection.start, selection.end, -1, -1);
}

// --- End of editing and the delete key ----------------------------------------------------------

void TextRelay::textFieldDidEndEditing(platform::TextField& field) {
  // Leaving an autofill field on its own (the user dismissed it) is a cancel.
  const auto* view = dynamic_cast<const NKBSingleLineView*>(&field);
  if (view && view->getAutofillType() != 0 && !requestInProgress_) engine_.onKeyboardCancel();
}

void TextRelay::textFieldDidDelete() {
  engine_.onSpecialKeyPressed(kDeleteKey);
}

// --- The engine's text updates ------------------------------------------------------------------

bool TextRelay::applyTextEditUpdate(const std::u16string& text, std::int32_t selectionStartPosition,
                                    std::int32_t selectionEndPosition, bool forced) {
  NKBInputView& view = *views_.current();
  const bool composing = composition_.has_value();
  if (composing) {
    if (!forced && nkb::sameCodeUnits(text, view.getText())) return false;  // the engine's echo
    composition_.reset();
    forced = true;  // the engine's text wins over the marked text
  }
  bool applied = false;
  try {
    if (forced || !lastText_ || !lastText_->equals(text)) {
      view.changeText(text);
      lastText_.emplace(text);
      lastTextIsReference_ = true;
      unrelayed_.reset(static_cast<std::int64_t>(text.size()));
      validator_.forget();
      applied = true;
      view.changeSelection(selectionStartPosition, selectionEndPosition);
      lastSelectionStartPosition_ = selectionStartPosition;
      lastSelectionEndPosition_ = selectionEndPosition;
    } else if (selectionStartPosition != lastSelectionStartPosition_ ||
               selectionEndPosition != lastSelectionEndPosition_) {
      view.changeSelection(selectionStartPosition, selectionEndPosition);
      lastSelectionStartPosition_ = selectionStartPosition;
      lastSelectionEndPosition_ = selectionEndPosition;
      applied = true;
    }
  } catch (const std::exception&) {
    // A refused update leaves the view as the platform left it; the engine's next update or the
    // user's next edit brings both sides together again.
  }
  if (composing) {
    extended_.onCompositionUpdate(view.getText(), lastSelectionStartPosition_,
                                  lastSelectionEndPosition_, -1, -1);
  }
  return applied;
}

void TextRelay::relayAppliedUpdate() {
  auto* input = dynamic_cast<platform::TextInput*>(views_.current());
  if (!input || input->isComposing()) return;
  // The engine holds the last text relayed to it, which its update no longer is: all of it is
  // replaced.
  unrelayed_.reset(lastRelayedLength_);
  unrelayed_.addUnknown(static_cast<std::int64_t>(input->text().size()));
  lastTextIsReference_ = false;
  relayToEngine(*input, dynamic_cast<platform::TextField*>(input) != nullptr);
}
