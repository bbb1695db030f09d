#pragma once

#include <cstdint>
#include <vector>

#include "keyboard/views/InputViewOperations.h"
#include "keyboard/views/NKBSingleLineViewDelegate.h"
#include "platform/TextField.h"

// The hidden single-line input view, on the platform's text field. The plain view has autofill
// type 0; an autofill view carries the type it serves. It draws nothing and ignores touches, so
// only the bridge moves its focus.
class NKBSingleLineView : public nkb::InputViewOperations<platform::TextField> {
 public:
  explicit NKBSingleLineView(platform::Rect frame);
  explicit NKBSingleLineView(const platform::Coder& coder);

  NKBSingleLineViewDelegate* myDelegate() const { return myDelegate_; }
  void setMyDelegate(NKBSingleLineViewDelegate* delegate) { myDelegate_ = delegate; }
  std::int64_t autofillType() const { return autofillType_; }
  void setAutofillType(std::int64_t type) { autofillType_ = type; }

  std::int64_t getAutofillType() const override { return autofillType_; }

  void drawRect(platform::Rect rect) override;
  // Deletes as the text field does, then tells myDelegate (also when nothing was deleted).
  void deleteBackward() override;
  void touchesBegan(const std::vector<platform::Touch>& touches,
                    const platform::Event* event) override;
  void touchesMoved(const std::vector<platform::Touch>& touches,
                    const platform::Event* event) override;
  void touchesEnded(const std::vector<platform::Touch>& touches,
                    const platform::Event* event) override;

 private:
  NKBSingleLineViewDelegate* myDelegate_ = nullptr;
  std::int64_t autofillType_ = 0;
};
