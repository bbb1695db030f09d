#pragma once

#include <cstdint>
#include <memory>

#include "keyboard/bridge/HiddenViews.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"

// The bridge's hidden views, for the tests that check which views it makes, what they hold and
// which has the focus. A friend of the bridge and of its views, so that neither keeps accessors
// that only tests call.
class HiddenViewsAccess {
 public:
  explicit HiddenViewsAccess(NKBNativeKeyboard& bridge) : views_(bridge.views_) {}

  const std::shared_ptr<NKBSingleLineView>& singleLineView() const {
    return views_.singleLineView_;
  }
  const std::shared_ptr<NKBMultilineView>& multilineView() const { return views_.multilineView_; }
  const HiddenViews::AutofillViews& autofillViews() const { return views_.autofillViews_; }
  // The view of that autofill type, made the first time it is wanted, as the bridge makes it.
  std::shared_ptr<NKBSingleLineView> viewForAutofill(std::int64_t autofillType) {
    return views_.viewForAutofill(autofillType);
  }
  std::int64_t autofillTypeForHashCode(std::uint64_t hashCode) const {
    return views_.autofillTypeForHashCode(hashCode);
  }

 private:
  HiddenViews& views_;
};
