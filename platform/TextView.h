#pragma once

#include <string>

#include "platform/TextInput.h"

namespace platform {

class TextView;

// The text view's delegate; every method is optional. Non-owning.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool shouldChangeTextInRange(TextView& view, Range range,
                                       const std::u16string& replacement) {
    (void)view, (void)range, (void)replacement;
    return true;
  }
  virtual void textViewDidChange(TextView& view) { (void)view; }
  virtual void textViewDidBeginEditing(TextView& view) { (void)view; }
  virtual void textViewDidEndEditing(TextView& view) { (void)view; }
  // The user moved the selection without editing.
  virtual void textViewDidChangeSelection(TextView& view) { (void)view; }
};

// The multi-line text input. Besides the position operations it offers the selection as a plain
// range, and refuses a range outside the text by throwing RangeException.
class TextView : public TextInput {
 public:
  explicit TextView(Rect frame = {}) : TextInput(frame) {}
  explicit TextView(const Coder& coder) : TextInput(coder) {}

  TextViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

  Range selectedRange() const;
  // Throws RangeException when the range does not lie within the text.
  void setSelectedRange(Range range);

 protected:
  bool shouldChangeText(Range range, const std::u16string& replacement) override;
  void textDidChange() override;
  void didBeginEditing() override;
  void didEndEditing() override;
  void didChangeSelection() override;

 private:
  TextViewDelegate* delegate_ = nullptr;
};

}  // namespace platform
