#pragma once

#include <cstdint>
#include <string>

#include "platform/TextInputPeer.h"
#include "platform/TextTypes.h"

namespace platform::web {

// The page's <input> or <textarea> for one toolkit input: the input's peer, which tells the page
// what code changed. It keeps no copy of the text, nor does the page's script: the element is the
// page's copy, and what an event needs of the toolkit's text, selection and marked range the
// script reads from the input (nkb_web_toolkit_text, nkb_web_toolkit_selection). The input owns
// the peer; the element lives as long as it does. Main thread only.
class DomTextInputPeer final : public TextInputPeer {
 public:
  // Creates the element, showing `input`'s text, selection, traits, label and placeholder.
  DomTextInputPeer(std::int32_t id, TextInput& input, bool multiline);
  // Removes the element. Runs while the input is being destroyed too, so it never reads it.
  ~DomTextInputPeer() override;
  DomTextInputPeer(const DomTextInputPeer&) = delete;
  DomTextInputPeer& operator=(const DomTextInputPeer&) = delete;

  std::int32_t id() const { return id_; }
  // The input, or null once it has left its window and let go of this peer (an action on it may
  // have made it leave while the device still holds the peer).
  TextInput* input() const { return input_; }
  void inputLeft() { input_ = nullptr; }

  void textDidChange(TextInput& input) override;
  void selectionDidChange(TextInput& input) override;
  void traitsDidChange(TextInput& input) override;
  void descriptionDidChange(TextInput& input) override;
  void fieldRectDidChange(TextInput& input) override;
  void didBecomeFirstResponder(TextInput& input) override;
  void didResignFirstResponder(TextInput& input) override;
  void markedTextDidChange(TextInput& input) override;
  void inputViewsDidReload(TextInput& input) override;

  // Sends the input's text and selection, which the page shows where they differ from
  // what the element shows: the result of the edits that the toolkit makes itself for a key
  // (Return, delete) or a commit, which the page cannot foresee and which raise no notice.
  void showChanges(const TextInput& input) { sendText(input); }

 private:
  void sendText(const TextInput& input);
  void sendTraits(const TextInput& input);
  void sendDescription(const TextInput& input);
  void sendFieldRect(const TextInput& input);

  std::int32_t id_;
  TextInput* input_;
};

}  // namespace platform::web
