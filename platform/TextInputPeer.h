#pragma once

namespace platform {

class TextInput;

// A device's mirror of one text input (in a browser, its DOM <input> or <textarea>). The input
// tells its peer of every change made to it by code, so the mirror can follow; each notice comes
// after the change, with the input already in its new state, and says only what kind of change it
// was: the peer reads the rest from the input.
//
// User edits are what the device itself drives (userReplace, insertText, deleteBackward,
// userSelect): the device's mirror already shows them, so they raise no notice. Whatever code does
// in answer to one does: a delegate that writes a validated text back during should-change or
// did-change, or moves the caret, is heard like any other code change. Undo is heard too: the
// undo manager reverts the toolkit's text, which the mirror does not know. Focus changes are
// heard whoever makes them. Calls that change nothing raise nothing. Main thread only.
class TextInputPeer {
 public:
  virtual ~TextInputPeer() = default;

  // The text changed; the selection may have moved with it (setText puts the caret at the end).
  virtual void textDidChange(TextInput& input) { (void)input; }
  // The selection moved and the text stayed.
  virtual void selectionDidChange(TextInput& input) { (void)input; }
  // A keyboard trait changed: keyboard type, autocorrection, autocapitalization, return key,
  // secure entry or content type. The keyboard applies traits at reloadInputViews.
  virtual void traitsDidChange(TextInput& input) { (void)input; }
  virtual void didBecomeFirstResponder(TextInput& input) { (void)input; }
  virtual void didResignFirstResponder(TextInput& input) { (void)input; }
  // Code or a focus change ended the input method's composition: the marked text was committed
  // as it stood (setText then replaces it). The device ends its own composition.
  virtual void markedTextDidChange(TextInput& input) { (void)input; }
  // The accessibility label or the placeholder changed.
  virtual void descriptionDidChange(TextInput& input) { (void)input; }
  // The engine's field rectangle changed (TextInput::fieldRect).
  virtual void fieldRectDidChange(TextInput& input) { (void)input; }
  // The focused input asked for its traits to be applied to the keyboard.
  virtual void inputViewsDidReload(TextInput& input) { (void)input; }
};

}  // namespace platform
