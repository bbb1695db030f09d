#pragma once

#include <string>

#include "keyboard/views/NKBMultilineViewDelegate.h"
#include "keyboard/views/NKBSingleLineViewDelegate.h"
#include "platform/TextField.h"
#include "platform/TextInput.h"
#include "platform/TextView.h"

// What the hidden views tell, one path for single-line and multi-line views alike: the toolkit's
// two delegate protocols differ in name only.
class InputViewEvents {
 public:
  virtual ~InputViewEvents() = default;
  // Before an edit: [range) becomes `replacement` if this answers true.
  virtual bool shouldChange(platform::TextInput& input, platform::Range range,
                            const std::u16string& replacement) = 0;
  // After an edit of the user's (or an input method's), not one made by code.
  virtual void textDidChange(platform::TextInput& input) = 0;
  // The user moved the selection without editing.
  virtual void selectionDidChange(platform::TextInput& input) = 0;
  virtual void didEndEditing(platform::TextInput& input) = 0;
  // The delete key, after the view has deleted.
  virtual void deleteKeyPressed() = 0;
};

// The delegate of every hidden view: turns the toolkit's protocols into InputViewEvents. A
// single-line view's did-change is its editing-changed action (HiddenViews wires it).
class InputViewsDelegate final : public platform::TextFieldDelegate,
                                 public platform::TextViewDelegate,
                                 public NKBSingleLineViewDelegate,
                                 public NKBMultilineViewDelegate {
 public:
  explicit InputViewsDelegate(InputViewEvents& events) : events_(events) {}

  bool shouldChangeCharactersInRange(platform::TextField& field, platform::Range range,
                                     const std::u16string& replacement) override {
    return events_.shouldChange(field, range, replacement);
  }
  bool shouldChangeTextInRange(platform::TextView& view, platform::Range range,
                               const std::u16string& replacement) override {
    return events_.shouldChange(view, range, replacement);
  }
  void textViewDidChange(platform::TextView& view) override { events_.textDidChange(view); }
  void textFieldDidChangeSelection(platform::TextField& field) override {
    events_.selectionDidChange(field);
  }
  void textViewDidChangeSelection(platform::TextView& view) override {
    events_.selectionDidChange(view);
  }
  void textFieldDidEndEditing(platform::TextField& field) override { events_.didEndEditing(field); }
  void textViewDidEndEditing(platform::TextView& view) override { events_.didEndEditing(view); }
  void textFieldDidDelete() override { events_.deleteKeyPressed(); }

 private:
  InputViewEvents& events_;
};
