#pragma once

#include <string>

// The terminal playground's input method on the simulated phone: in its mode, letters compose
// marked text in the focused input, as a phone's input method for Japanese or Chinese does,
// until a key commits or cancels it.
namespace nkb::demo {

// Whether a user's key would reach an input: the bridge's current view holds the focus.
bool hasFocusedInput();

class InputMethod {
 public:
  enum class Outcome {
    Used,           // the input method took the key
    NotMine,        // a plain key: the playground handles it
    NoFocusedInput  // the key would compose, but no input has the focus
  };

  bool on() const { return on_; }
  bool composing() const { return !composition_.empty(); }
  // The marked text (UTF-8), empty when none.
  const std::string& composition() const { return composition_; }

  // Turns the mode on or off; turning it off commits what is marked.
  void toggle();

  // A key typed (a code point; Enter, Esc and Backspace as their control characters). While text
  // is marked: Space commits it and then types a space, Enter commits it, Esc cancels it,
  // Backspace erases its last character; other printable keys go on composing.
  Outcome key(char32_t key);

  // The bridge or a focus change ended the composition (the input has no marked text left).
  void compositionEnded() { composition_.clear(); }

 private:
  Outcome mark(const std::string& text);
  void commit();
  void erase();

  bool on_ = false;
  std::string composition_;
};

}  // namespace nkb::demo
