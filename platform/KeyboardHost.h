#pragma once

namespace platform {

class TextInput;

// Whoever presents the keyboard (the simulated device's soft keyboard) hears here which text
// input holds the focus and when its traits are reloaded. Main thread only.
class KeyboardHost {
 public:
  virtual ~KeyboardHost() = default;
  // The focus moved: `resigned` gave it up, `became` took it. Either may be null; both are set
  // when the focus moved straight from one input to another.
  virtual void firstResponderChanged(TextInput* resigned, TextInput* became) = 0;
  // The focused input asked for its current traits to be applied.
  virtual void inputViewsReloaded(TextInput& input) = 0;
};

}  // namespace platform
