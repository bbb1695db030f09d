#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextInput.h"

namespace platform {

class TextField;

// Control events of a text field (bit masks).
struct ControlEvent {
  static constexpr std::uint64_t EditingDidBegin = 1u << 16;
  static constexpr std::uint64_t EditingChanged = 1u << 17;
  static constexpr std::uint64_t EditingDidEnd = 1u << 18;
};

// The text field's delegate; every method is optional. Non-owning: the delegate must outlive
// the field or be unset first.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool shouldChangeCharactersInRange(TextField& field, Range range,
                                             const std::u16string& replacement) {
    (void)field, (void)range, (void)replacement;
    return true;
  }
  virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
  virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
  // The user moved the selection without editing.
  virtual void textFieldDidChangeSelection(TextField& field) { (void)field; }
};

// The single-line text input. A user edit asks the delegate's should-change question and, once
// applied, fires the editing-changed targets.
class TextField : public TextInput {
 public:
  using Action = std::function<void(TextField&)>;

  explicit TextField(Rect frame = {}) : TextInput(frame) {}
  explicit TextField(const Coder& coder) : TextInput(coder) {}

  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

  // Adds an action for the control events in `events` (a mask of ControlEvent values). Actions
  // run in the order they were added.
  void addTarget(std::uint64_t events, Action action);

 protected:
  bool shouldChangeText(Range range, const std::u16string& replacement) override;
  void textDidChange() override;
  void didBeginEditing() override;
  void didEndEditing() override;
  void didChangeSelection() override;

 private:
  void sendActions(std::uint64_t event);

  TextFieldDelegate* delegate_ = nullptr;
  std::vector<std::pair<std::uint64_t, Action>> targets_;
};

}  // namespace platform
