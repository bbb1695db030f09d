#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Coder.h"
#include "platform/TextInputAssistantItem.h"
#include "platform/TextInputPeer.h"
#include "platform/TextInputTraits.h"
#include "platform/TextStorage.h"
#include "platform/TextTypes.h"
#include "platform/UndoManager.h"
#include "platform/View.h"

namespace platform {

// What the single-line text field and the multi-line text view share: UTF-16 text with a
// selection, the text-input position operations, the keyboard traits, the keyboard focus and
// the user-edit path that asks the delegate before an edit and notifies it after.
//
// Setting text or selection from code raises no edit notice; only user edits (userReplace,
// insertText, deleteBackward) ask should-change and raise did-change. A device's peer hears the
// changes made by code instead (TextInputPeer.h). Main thread only.
class TextInput : public View {
 public:
  ~TextInput() override;

  // Text. setText keeps nothing of the old selection: the caret moves to the end. text() is the
  // text as one string, valid until the next edit; a reader of a part of it (the code units
  // around an edit) uses textStorage(), which does not gather the text into one string.
  const std::u16string& text() const { return text_.str(); }
  const TextStorage& textStorage() const { return text_; }
  std::size_t textLength() const { return text_.size(); }
  void setText(std::u16string text);
  // Sets units [range.location, range.location + range.length) from code: setText for that range
  // alone, with the same effects (no edit notice, marked text committed, the caret at the end,
  // the peer told), so that a change of a few units costs no more than they do. The range must
  // lie within the text.
  void setTextInRange(Range range, std::u16string_view replacement);
  bool hasText() const { return !text_.empty(); }

  // Positions and ranges, in UTF-16 code units.
  TextPosition beginningOfDocument() const { return {0}; }
  TextPosition endOfDocument() const;
  // The position `offset` units from `position`; none when that falls outside 0..length.
  std::optional<TextPosition> positionFromPosition(TextPosition position,
                                                   std::int64_t offset) const;
  std::int64_t offsetFromPosition(TextPosition from, TextPosition to) const;
  // The range between two positions, ordered; none when either is none.
  std::optional<TextRange> textRangeFromPosition(std::optional<TextPosition> from,
                                                 std::optional<TextPosition> to) const;
  // The stand-in always holds a selection; an empty one is the caret.
  TextRange selectedTextRange() const { return selection_; }
  // An absent range is ignored; ends beyond the text are clamped to it.
  void setSelectedTextRange(const std::optional<TextRange>& range);

  // Keyboard traits, as the platform's integer values (TextInputTraits.h). Changing one while
  // the input holds the focus reaches the keyboard only after reloadInputViews.
  std::int64_t keyboardType() const { return keyboardType_; }
  void setKeyboardType(std::int64_t type) { changeTrait(keyboardType_, type); }
  std::int64_t autocorrectionType() const { return autocorrectionType_; }
  void setAutocorrectionType(std::int64_t type) { changeTrait(autocorrectionType_, type); }
  // Defaults to Sentences, the documented default of the platform's text-input traits.
  std::int64_t autocapitalizationType() const { return autocapitalizationType_; }
  void setAutocapitalizationType(std::int64_t type) { changeTrait(autocapitalizationType_, type); }
  std::int64_t returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(std::int64_t type) { changeTrait(returnKeyType_, type); }
  bool isSecureTextEntry() const { return secureTextEntry_; }
  void setSecureTextEntry(bool secure) { changeTrait(secureTextEntry_, secure); }
  const std::optional<std::string>& textContentType() const { return textContentType_; }
  void setTextContentType(std::optional<std::string> type) {
    changeTrait(textContentType_, std::move(type));
  }
  // What a screen reader says of the input: its accessibility label (the field's name) and its
  // placeholder (the hint shown while it is empty); none by default. The peer hears every change.
  const std::optional<std::u16string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::u16string> label) {
    changeDescription(accessibilityLabel_, std::move(label));
  }
  const std::optional<std::u16string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::u16string> placeholder) {
    changeDescription(placeholder_, std::move(placeholder));
  }
  // Where on the screen the engine draws the field this input edits (points, screen
  // coordinates), so that a device can put its editing surface over it: the place a browser
  // points its composition candidates and autofill suggestions at. None by default: the device
  // places the input as it likes. The peer hears every change.
  const std::optional<Rect>& fieldRect() const { return fieldRect_; }
  void setFieldRect(std::optional<Rect> rect) {
    if (fieldRect_ == rect) return;
    fieldRect_ = rect;
    if (peer_) peer_->fieldRectDidChange(*this);
  }

  // Keyboard focus, one first responder per window. Only an input inside a window can take it.
  // Becoming: did-begin-editing, then the keyboard host hears of it. Resigning: the keyboard host
  // hears of it, then did-end-editing. Taking the focus from another input of the window: its
  // did-end-editing, this input's did-begin-editing, then one keyboard-host call naming both.
  // Becoming again or resigning without the focus answer true and raise nothing. The peers hear
  // of the move first, as soon as the focus has moved: the resigning one, then the new one.
  bool canBecomeFirstResponder() const { return window() != nullptr; }
  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;
  // Hands the current traits to the keyboard while the input holds the focus: the peer hears it,
  // then the keyboard host.
  void reloadInputViews();

  // The key-input operations that the keyboard calls: insert text in place of the selection, and
  // delete the selection or the user-perceived character before the caret (nothing when there is
  // nothing before it). Both go through the user-edit path.
  void insertText(const std::u16string& text);
  virtual void deleteBackward();

  // A user edit: asks the delegate whether `range` may become `replacement`; if so applies it
  // (caret after the inserted text), registers its undo action and raises the did-change notice.
  // Answers whether the edit happened. A range outside the text is refused without a question.
  bool userReplace(Range range, const std::u16string& replacement);
  // The user moves the selection (a drag, a tap, the arrow keys): clamped and ordered; the
  // delegate hears did-change-selection when it moved. A selection set from code raises nothing.
  void userSelect(std::int32_t start, std::int32_t end);

  // Marked text: the input method's provisional text, a range of the text that it still edits.
  // setMarkedText replaces the marked text (or the selection when nothing is marked) by `text`
  // through the user-edit path, marks it and selects `selectedRange` inside it (relative to
  // `text`, clamped to it); an empty text removes the marked text and leaves nothing marked.
  // Answers whether the edit happened. unmarkText commits the marked text as it stands and raises
  // the did-change notice. Setting text from code, a focus change and the user's key edits and
  // selection moves commit the marked text first (setText with no edit notice).
  bool setMarkedText(const std::u16string& text, Range selectedRange);
  void unmarkText();
  // The input method ends its composition with `text` in place of the marked text, as one user
  // edit: the delegate is asked about it as about marked text, and hears one did-change notice,
  // with nothing marked and the caret after the text. The field so judges the commit once, and
  // nobody hears the commit as marked text first. Without marked text it is insertText.
  bool commitMarkedText(const std::u16string& text);
  std::optional<TextRange> markedTextRange() const;
  // Whether the input method is composing: the input holds marked text, or the delegate is being
  // asked about marked text that the input method sets.
  bool isComposing() const { return marked_.has_value() || askingAboutMarkedText_; }

  // The device's mirror of this input, told of every change made by code; none by default.
  // Attaching one raises nothing: the device reads the input's state as it attaches it.
  const std::shared_ptr<TextInputPeer>& peer() const { return peer_; }
  void setPeer(std::shared_ptr<TextInputPeer> peer) { peer_ = std::move(peer); }

  // User edits register their undo here. Typing coalesces into one level per word or burst: an
  // insertion at the end of the newest run, or a deletion that ends there, joins it unless the
  // user paused; a run ends after a white-space character and when text is set from code.
  UndoManager& undoManager() { return undoManager_; }
  std::shared_ptr<TextInputAssistantItem> inputAssistantItem() const { return assistantItem_; }
  // The view shown above the keyboard; none by default.
  std::shared_ptr<View> inputAccessoryView() const { return accessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { accessoryView_ = std::move(view); }

  // How often the input drew its text; the base drawing counts, overrides that skip it do not.
  int drawCount() const { return drawCount_; }
  void drawRect(Rect rect) override;

  // A touch takes the focus (began), selects by dragging (moved: the whole text) and, for a tap,
  // places the caret at the end of the text (ended without a move).
  void touchesBegan(const std::vector<Touch>& touches, const Event* event) override;
  void touchesMoved(const std::vector<Touch>& touches, const Event* event) override;
  void touchesEnded(const std::vector<Touch>& touches, const Event* event) override;

  // Tells the keyboard host, so that a device can give the input a peer or take it back.
  void didMoveToWindow() override;

 protected:
  explicit TextInput(Rect frame);
  explicit TextInput(const Coder& coder);

  // A first responder taken out of its window's tree gives up the focus first.
  void willBeDetached() override;

  // The delegate conversation, answered by the text field and the text view.
  virtual bool shouldChangeText(Range range, const std::u16string& replacement) = 0;
  virtual void textDidChange() = 0;
  virtual void didBeginEditing() = 0;
  virtual void didEndEditing() = 0;
  virtual void didChangeSelection() = 0;

 private:
  template <typename T>
  void changeTrait(T& trait, T value) {
    if (trait == value) return;
    trait = std::move(value);
    if (peer_) peer_->traitsDidChange(*this);
  }
  void changeDescription(std::optional<std::u16string>& description,
                         std::optional<std::u16string> value) {
    if (description == value) return;
    description = std::move(value);
    if (peer_) peer_->descriptionDidChange(*this);
  }
  // What setting text from code does around the change: the marked text ends first; after it the
  // caret goes to the end and the peer hears what changed.
  void endMarkedTextFromCode();
  void textSetFromCode(bool textChanged);
  // Clamps and orders the range, then selects it; answers whether the selection moved.
  bool selectClamped(std::int32_t start, std::int32_t end);
  // The run of typing that the next contiguous key press joins, for one undo level.
  struct TypingUndo;

  void replaceText(Range range, const std::u16string& replacement);
  void registerUndoFor(Range range, const std::u16string& replacement);
  Range rangeToDeleteBackward() const;
  // Commits the marked text when a focus change ends the composition: the delegate hears the
  // did-change notice, then the peer.
  void commitMarkedTextForCode();

  TextStorage text_;
  TextRange selection_;
  std::int64_t keyboardType_ = KeyboardType::Default;
  std::int64_t autocorrectionType_ = TextAutocorrectionType::Default;
  std::int64_t autocapitalizationType_ = TextAutocapitalizationType::Sentences;
  std::int64_t returnKeyType_ = ReturnKeyType::Default;
  bool secureTextEntry_ = false;
  std::optional<std::string> textContentType_;
  std::optional<std::u16string> accessibilityLabel_;
  std::optional<std::u16string> placeholder_;
  std::optional<Rect> fieldRect_;
  UndoManager undoManager_;
  // Open while the newest undo level is a run of typing that has not ended.
  std::weak_ptr<TypingUndo> typingUndo_;
  std::shared_ptr<TextInputAssistantItem> assistantItem_;
  std::shared_ptr<View> accessoryView_;
  std::shared_ptr<TextInputPeer> peer_;
  std::optional<Range> marked_;
  bool askingAboutMarkedText_ = false;
  int drawCount_ = 0;
  bool touchMoved_ = false;
};

}  // namespace platform
