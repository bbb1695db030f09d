#pragma once

#include <cstdint>
#include <vector>

#include "keyboard/views/InputViewOperations.h"
#include "keyboard/views/NKBMultilineViewDelegate.h"
#include "platform/TextView.h"

// The hidden multi-line input view, on the platform's text view. It draws nothing and ignores
// touches, so only the bridge moves its focus.
class NKBMultilineView : public nkb::InputViewOperations<platform::TextView> {
 public:
  explicit NKBMultilineView(platform::Rect frame);
  explicit NKBMultilineView(const platform::Coder& coder);

  NKBMultilineViewDelegate* myDelegate() const { return myDelegate_; }
  void setMyDelegate(NKBMultilineViewDelegate* delegate) { myDelegate_ = delegate; }

  // The multi-line view never serves autofill.
  std::int64_t getAutofillType() const override { return 0; }

  void drawRect(platform::Rect rect) override;
  // Deletes as the text view does, then tells myDelegate (also when nothing was deleted).
  void deleteBackward() override;
  void touchesBegan(const std::vector<platform::Touch>& touches,
                    const platform::Event* event) override;
  void touchesMoved(const std::vector<platform::Touch>& touches,
                    const platform::Event* event) override;
  void touchesEnded(const std::vector<platform::Touch>& touches,
                    const platform::Event* event) override;

 private:
  NKBMultilineViewDelegate* myDelegate_ = nullptr;
};
