#pragma once

namespace platform {

class TextInput;

// Whoever presents the keyboard (the device) hears here which text input holds the focus, when its
// traits are reloaded, and which inputs are in a window. Main thread only.
class KeyboardHost {
 public:
  virtual ~KeyboardHost() = default;
  // The focus moved: `resigned` gave it up, `became` took it. Either may be null; both are set
  // when the focus moved straight from one input to another.
  virtual void firstResponderChanged(TextInput* resigned, TextInput* became) = 0;
  // The focused input asked for its current traits to be applied.
  virtual void inputViewsReloaded(TextInput& input) = 0;
  // The input entered a window or left one through the view tree (its window() says which). A
  // device that mirrors inputs gives each one a peer here (TextInput::setPeer) and takes it back
  // when the input leaves. A tree that is destroyed says nothing.
  virtual void textInputDidMoveToWindow(TextInput& input) { (void)input; }
};

}  // namespace platform
