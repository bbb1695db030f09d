/*
 * Holds a UTF-16 text with its selection and an optional marked range, and changes them along
 * separate paths for code and for the user. Text set from code ends any composition, moves the
 * caret to the end and tells only the peer. A user edit runs through userReplace: range check,
 * should-change question, second range check, undo registration, replacement, did-change notice.
 * Composition edits ask and notify in the same way but write to the text directly, without
 * registering an undo level. The focus itself is kept by the window, and each move of it is passed
 * on to the peers, the editing hooks and the keyboard host in a fixed order.
 */
#include "platform/TextInput.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <utility>

#include "platform/CharacterBoundaries.h"
#include "platform/Environment.h"
#include "platform/StorageBoundaries.h"
#include "platform/Window.h"
#include "unicode-tables/WhiteSpace.h"

namespace platform {
namespace {

std::int32_t clampOffset(std::int32_t offset, std::size_t length) {
  return std::clamp<std::int32_t>(offset, 0, static_cast<std::int32_t>(length));
}

TextRange orderedRange(std::int32_t a, std::int32_t b) {
  return {{std::min(a, b)}, {std::max(a, b)}};
}

bool liesWithin(Range range, std::size_t length) {
  const auto size = static_cast<std::int64_t>(length);
  // The length is compared with what remains after the location, so no sum can overflow. For 5
  // units, {5, 0} passes as the caret at the end, while {4, 2} fails because only 1 unit remains.
  return range.location >= 0 && range.length >= 0 && range.location <= size &&
         range.length <= size - range.location;
}

// Typing after this long a pause starts a new undo level.
constexpr double kTypingPauseSeconds = 1.0;

// Whether `text` ends with white space: the end of a word, which ends a run of typing.
bool endsWithWhiteSpace(const std::u16string& text) {
  // U16_PREV needs at least one unit before `end`, so an empty text must leave here.
  if (text.empty()) return false;
  auto end = static_cast<std::int32_t>(text.size());
  UChar32 last = 0;
  // Joins a trailing surrogate pair into one code point, so the test never sees half a character.
  U16_PREV(text.data(), 0, end, last);
  return nkb::isWhiteSpace(static_cast<char32_t>(last));
}

void tellKeyboardHost(TextInput* resigned, TextInput* became) {
  if (auto host = Environment::current().keyboardHost()) {
    host->firstResponderChanged(resigned, became);
  }
}

void tellPeerOfFocus(TextInput* resigned, TextInput* became) {
  if (resigned && resigned->peer()) resigned->peer()->didResignFirstResponder(*resigned);
  if (became && became->peer()) became->peer()->didBecomeFirstResponder(*became);
}

}  // namespace

TextInput::TextInput(Rect frame)
    : View(frame), assistantItem_(std::make_shared<TextInputAssistantItem>()) {}

TextInput::TextInput(const Coder& coder) : TextInput(coder.frame) {
  // No peer can be attached yet, so this only stores the text and puts the caret at its end.
  setText(coder.text);
}

TextInput::~TextInput() {
  // Clears the window's pointer directly instead of resigning: resignFirstResponder calls
  // didEndEditing, which is pure virtual here, and the derived object that answers it is already
  // destroyed.
  if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
}

void TextInput::setText(std::u16string text) {
  endMarkedTextFromCode();
  // Compared only for a peer: without one, setting text costs no comparison.
  const bool textChanged = peer_ && !text_.equals(text);
  // The comparison has to come first, since this overwrites the old text and moves from the new
  // one.
  text_.assign(std::move(text));
  textSetFromCode(textChanged);
}

void TextInput::setTextInRange(Range range, std::u16string_view replacement) {
  endMarkedTextFromCode();
  const auto location = static_cast<std::size_t>(range.location);
  const auto length = static_cast<std::size_t>(range.length);
  // Sizes are compared first, so the old units are read only when they could match. Putting "ab"
  // over an existing "ab" counts as no change, and the peer then hears at most of a moved caret.
  const bool textChanged =
      peer_ && (length != replacement.size() || text_.substr(location, length) != replacement);
  text_.replace(location, length, replacement);
  textSetFromCode(textChanged);
}

void TextInput::endMarkedTextFromCode() {
  // Only the link to the run is dropped. The undo level stays registered, and its action checks
  // the range before using it.
  typingUndo_.reset();  // the run's range no longer describes the text
  // The composition ends before the text is replaced: code raises no edit notice, the peer hears
  // of it first.
  if (marked_) {
    marked_.reset();
    if (peer_) peer_->markedTextDidChange(*this);
  }
}

// Raises at most one peer call, after the selection is final. If the same 5-unit text is set while
// the caret is at 2, the caret moves to 5 and the peer hears only selectionDidChange.
void TextInput::textSetFromCode(bool textChanged) {
  const auto end = static_cast<std::int32_t>(text_.size());
  const TextRange caret{{end}, {end}};
  const bool selectionMoved = selection_ != caret;
  selection_ = caret;
  if (!peer_) return;
  if (textChanged) {
    peer_->textDidChange(*this);
  } else if (selectionMoved) {
    peer_->selectionDidChange(*this);
  }
}

TextPosition TextInput::endOfDocument() const {
  return {static_cast<std::int32_t>(text_.size())};
}

std::optional<TextPosition> TextInput::positionFromPosition(TextPosition position,
                                                            std::int64_t offset) const {
  // Added in 64 bits and checked before narrowing, so a large offset cannot wrap round to a valid
  // position.
  const std::int64_t target = static_cast<std::int64_t>(position.offset) + offset;
  if (target < 0 || target > static_cast<std::int64_t>(text_.size())) return std::nullopt;
  return TextPosition{static_cast<std::int32_t>(target)};
}

std::int64_t TextInput::offsetFromPosition(TextPosition from, TextPosition to) const {
  // Negative when `to` lies before `from`: from 5 to 2 gives -3.
  return static_cast<std::int64_t>(to.offset) - from.offset;
}

std::optional<TextRange> TextInput::textRangeFromPosition(std::optional<TextPosition> from,
                                                          std::optional<TextPosition> to) const {
  if (!from || !to) return std::nullopt;
  return orderedRange(from->offset, to->offset);
}

void TextInput::setSelectedTextRange(const std::optional<TextRange>& range) {
  if (!range) return;
  if (selectClamped(range->start.offset, range->end.offset) && peer_) {
    peer_->selectionDidChange(*this);
  }
}

// Clamps before ordering: in a 5-unit text, (9, 2) becomes 5 and 2, then the range 2 to 5. The
// false answer for an unchanged selection is what keeps callers from raising empty notices.
bool TextInput::selectClamped(std::int32_t start, std::int32_t end) {
  const TextRange selection =
      orderedRange(clampOffset(start, text_.size()), clampOffset(end, text_.size()));
  if (selection == selection_) return false;
  selection_ = selection;
  return true;
}

bool TextInput::isFirstResponder() const {
  const Window* w = window();
  return w && w->firstResponder() == this;
}

bool TextInput::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  Window* w = window();
  if (!w) return false;
  TextInput* previous = w->firstResponder();
  // Committed before the focus moves, so the previous input's delegate still sees it as the
  // focused one.
  if (previous && previous->marked_) previous->commitMarkedTextForCode();
  // Must precede the calls below, so that peers and delegates asking isFirstResponder get the new
  // answer.
  w->setFirstResponder(this);
  tellPeerOfFocus(previous, this);
  if (previous) previous->didEndEditing();
  didBeginEditing();
  tellKeyboardHost(previous, this);
  return true;
}

bool TextInput::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // Committed while the input still holds the focus, so its delegate judges it as the focused one.
  if (marked_) commitMarkedTextForCode();
  window()->setFirstResponder(nullptr);
  tellPeerOfFocus(this, nullptr);
  tellKeyboardHost(this, nullptr);
  didEndEditing();
  return true;
}

void TextInput::reloadInputViews() {
  if (!isFirstResponder()) return;
  if (peer_) peer_->inputViewsDidReload(*this);
  if (auto host = Environment::current().keyboardHost()) host->inputViewsReloaded(*this);
}

void TextInput::insertText(const std::u16string& text) {
  if (marked_) unmarkText();
  // Read after unmarkText, whose did-change notice may let the delegate move the selection.
  const TextRange selected = selection_;
  userReplace({selected.start.offset, selected.end.offset - selected.start.offset}, text);
}

void TextInput::deleteBackward() {
  if (marked_) unmarkText();
  const Range range = rangeToDeleteBackward();
  // At the start of the text the range is empty, and the delegate is not asked at all.
  if (range.length > 0) userReplace(range, u"");
}

Range TextInput::rangeToDeleteBackward() const {
  if (!selection_.isEmpty()) {
    return {selection_.start.offset, selection_.end.offset - selection_.start.offset};
  }
  const std::int32_t caret = selection_.start.offset;
  // Finds the start of the whole user-perceived character. With "a" and a surrogate pair before a
  // caret at 3, this gives 1, and the range {1, 2} removes both halves.
  const std::int32_t from = previousCharacterBoundary(text_, caret);
  return {from, caret - from};
}

bool TextInput::userReplace(Range range, const std::u16string& replacement) {
  if (!liesWithin(range, text_.size())) return false;
  if (!shouldChangeText(range, replacement)) return false;
  // The delegate may have changed the text while it was asked.
  if (!liesWithin(range, text_.size())) return false;
  // Must run before replaceText, because it copies the units about to be removed out of the text.
  registerUndoFor(range, replacement);
  replaceText(range, replacement);
  textDidChange();
  return true;
}

void TextInput::userSelect(std::int32_t start, std::int32_t end) {
  if (marked_) unmarkText();
  if (selectClamped(start, end)) didChangeSelection();
}

bool TextInput::setMarkedText(const std::u16string& text, Range selectedRange) {
  const Range range =
      marked_ ? *marked_
              : Range{selection_.start.offset, selection_.end.offset - selection_.start.offset};
  if (!liesWithin(range, text_.size())) return false;
  // Makes isComposing() true during the question even for the first marked text, when `marked_` is
  // still empty.
  askingAboutMarkedText_ = true;
  const bool allowed = shouldChangeText(range, text);
  askingAboutMarkedText_ = false;
  // The delegate may have changed the text, or ended the composition, while it was asked.
  if (!allowed || !liesWithin(range, text_.size())) return false;
  replaceText(range, text);
  const auto length = static_cast<std::int64_t>(text.size());
  marked_.reset();
  if (length > 0) marked_ = Range{range.location, length};
  // Both ends are clamped to the new text, and the end to no less than the start. Three units
  // placed at 4 with a selected range of {1, 5} give 1 and 3, so units 5 to 7 are selected.
  const std::int64_t start = std::clamp<std::int64_t>(selectedRange.location, 0, length);
  const std::int64_t end =
      std::clamp<std::int64_t>(selectedRange.location + selectedRange.length, start, length);
  selection_ = {{static_cast<std::int32_t>(range.location + start)},
                {static_cast<std::int32_t>(range.location + end)}};
  textDidChange();
  return true;
}

void TextInput::unmarkText() {
  if (!marked_) return;
  // Cleared before the notice, so the delegate finds the text no longer composing. The peer is not
  // told here; commitMarkedTextForCode adds that.
  marked_.reset();
  textDidChange();
}

bool TextInput::commitMarkedText(const std::u16string& text) {
  if (!marked_) {
    const TextRange selected = selection_;
    return userReplace({selected.start.offset, selected.end.offset - selected.start.offset}, text);
  }
  // A copy to compare with after the question, as the delegate may end or replace the composition.
  // A refusal leaves the old marked text in place and still marked.
  const Range range = *marked_;
  askingAboutMarkedText_ = true;
  const bool allowed = shouldChangeText(range, text);
  askingAboutMarkedText_ = false;
  // The delegate may have changed the text, or ended the composition, while it was asked.
  if (!allowed || marked_ != range || !liesWithin(range, text_.size())) return false;
  replaceText(range, text);
  marked_.reset();
  textDidChange();
  return true;
}

std::optional<TextRange> TextInput::markedTextRange() const {
  if (!marked_) return std::nullopt;
  const auto start = static_cast<std::int32_t>(marked_->location);
  return TextRange{{start}, {static_cast<std::int32_t>(marked_->location + marked_->length)}};
}

void TextInput::commitMarkedTextForCode() {
  unmarkText();
  if (peer_) peer_->markedTextDidChange(*this);
}

// The bare replacement: it asks and notifies nobody and leaves `marked_` and the undo run to the
// caller, who must have checked the range. Replacing {2, 3} by two units puts the caret at 4.
void TextInput::replaceText(Range range, const std::u16string& replacement) {
  text_.replace(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length),
                replacement);
  const auto caret = static_cast<std::int32_t>(range.location + replacement.size());
  selection_ = {{caret}, {caret}};
}

// One undo level for a run of typing: the text holds, from `location`, `insertedLength` units
// where it held `removed` before the run began.
struct TextInput::TypingUndo {
  std::int64_t location;
  std::int64_t insertedLength;
  std::u16string removed;
  double lastEditTime;

  Range inserted() const { return {location, insertedLength}; }

  // An insertion at the run's end, or a deletion that ends there, soon after the last edit.
  bool isContinuedBy(Range range, const std::u16string& replacement, double now) const {
    // For a run at 3 holding 2 units, an insertion at 5 or a deletion of {4, 1} joins. An
    // insertion at 4 does not, nor does replacing a non-empty range by other text.
    return now - lastEditTime < kTypingPauseSeconds &&
           range.location + range.length == location + insertedLength &&
           (range.length == 0 || replacement.empty());
  }

  // Takes in an edit of `text` that continues the run. A deletion may reach before the run's
  // start; what it takes from there is text the run must bring back.
  void extend(const TextStorage& text, Range range, const std::u16string& replacement, double now) {
    // Reads the text as it is before the edit. For a run at 3 with 1 unit, deleting {2, 2} puts
    // unit 2 in front of `removed`, moves the start to 2 and leaves 0 inserted units.
    if (range.location < location) {
      removed.insert(0, text.substr(static_cast<std::size_t>(range.location),
                                    static_cast<std::size_t>(location - range.location)));
      location = range.location;
    }
    insertedLength = range.location - location + static_cast<std::int64_t>(replacement.size());
    lastEditTime = now;
  }
};

void TextInput::registerUndoFor(Range range, const std::u16string& replacement) {
  const double now = Environment::current().uptime();
  // The undo action owns the run and this link is weak, so it expires once the action is gone.
  // Extending the run changes the object that action holds, so one undo reverts it all.
  auto typing = typingUndo_.lock();
  if (typing && typing->isContinuedBy(range, replacement, now)) {
    typing->extend(text_, range, replacement, now);
  } else {
    typing = std::make_shared<TypingUndo>(
        TypingUndo{range.location, static_cast<std::int64_t>(replacement.size()),
                   text_.substr(static_cast<std::size_t>(range.location),
                                static_cast<std::size_t>(range.length)),
                   now});
    typingUndo_ = typing;
    undoManager_.registerUndo([this, typing] {
      // The run is being reverted, so the next key press must open a new level.
      typingUndo_.reset();
      // The text may have been replaced from code since the edit: its range is then stale.
      if (!liesWithin(typing->inserted(), text_.size())) {
        throw RangeException("undo range lies outside the text");
      }
      // Bypasses userReplace, so the delegate is not asked and the revert registers no level of
      // its own.
      replaceText(typing->inserted(), typing->removed);
      // The device's mirror still shows the edit that this reverts.
      if (peer_) peer_->textDidChange(*this);
      textDidChange();
    });
  }
  // The white space still belongs to this run: after "ab ", typing "c" starts the next level.
  if (endsWithWhiteSpace(replacement)) typingUndo_.reset();
}

void TextInput::willBeDetached() {
  if (isFirstResponder()) resignFirstResponder();
}

void TextInput::didMoveToWindow() {
  if (auto host = Environment::current().keyboardHost()) host->textInputDidMoveToWindow(*this);
}

void TextInput::drawRect(Rect) {
  ++drawCount_;
}

void TextInput::touchesBegan(const std::vector<Touch>&, const Event*) {
  touchMoved_ = false;
  becomeFirstResponder();
}

void TextInput::touchesMoved(const std::vector<Touch>&, const Event*) {
  touchMoved_ = true;
  // Selects the whole text wherever the touch moves. Further moves find the selection unchanged
  // and raise no selection notice.
  userSelect(0, static_cast<std::int32_t>(text_.size()));
}

void TextInput::touchesEnded(const std::vector<Touch>&, const Event*) {
  // After a drag the selection must survive the lift, so only a touch without a move places the
  // caret.
  if (!touchMoved_) {
    const auto end = static_cast<std::int32_t>(text_.size());
    userSelect(end, end);
  }
  touchMoved_ = false;
}

}  // namespace platform
