#pragma once

#include <cstdint>
#include <string>

#include "platform/TextTypes.h"

namespace platform {
class TextInput;
}

namespace platform::web {

// The page's <input> or <textarea> for one toolkit input, seen from the toolkit: it tells the
// page what code changed, and remembers what the element shows so that nothing is sent twice.
// Its notices are the toolkit's peer notices (text, selection, traits, focus, reload). Main
// thread only.
class DomTextInputPeer {
 public:
  // Creates the element, showing `input`'s text, selection and traits.
  DomTextInputPeer(std::int32_t id, const TextInput& input, bool multiline);
  // Removes the element.
  ~DomTextInputPeer();
  DomTextInputPeer(const DomTextInputPeer&) = delete;
  DomTextInputPeer& operator=(const DomTextInputPeer&) = delete;

  std::int32_t id() const { return id_; }

  void textDidChange(const TextInput& input);
  void selectionDidChange(const TextInput& input);
  void traitsDidChange(const TextInput& input);
  void didBecomeFirstResponder(const TextInput& input);
  void didResignFirstResponder(const TextInput& input);
  void inputViewsDidReload(const TextInput& input);

  // The element already shows this: the user's edit or selection put it there.
  void userShowed(std::u16string text, TextRange selection);
  void userShowed(TextRange selection) { shownSelection_ = selection; }

  // Shows whatever of the input's text and selection differs from what the element shows. With
  // userShowed, this lets code's changes reach the element after each report from the page, for
  // a toolkit that does not tell peers of them as they happen.
  void showChanges(const TextInput& input);

 private:
  std::int32_t id_;
  std::u16string shownText_;
  TextRange shownSelection_;
};

}  // namespace platform::web
