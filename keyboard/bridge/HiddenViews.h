#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "keyboard/bridge/InputViewEvents.h"
#include "keyboard/views/NKBInputView.h"
#include "keyboard/views/NKBMultilineView.h"
#include "keyboard/views/NKBSingleLineView.h"
#include "platform/TextField.h"
#include "platform/TextInputAssistantItem.h"
#include "platform/TextView.h"
#include "platform/Window.h"

// The bridge's hidden input views: a single-line and a multi-line view, one single-line view per
// autofill type (made when first wanted), which of them is current, and taking them all out of
// the window again. Main thread only.
class HiddenViews {
 public:
  // What a single-line view does when its text changes by editing.
  using EditingChanged = std::function<void(platform::TextField&)>;
  using AutofillViews = std::map<std::int64_t, std::shared_ptr<NKBSingleLineView>>;

  // Puts the single-line, multi-line, user-name and password views (with the password view's
  // companion) in `window`, each telling `delegate`; the single-line view is current.
  void create(std::shared_ptr<platform::Window> window, InputViewsDelegate& delegate,
              EditingChanged editingChanged);
  // Takes every view made here (companions included) out of the window and away from the
  // delegate, so that they can no longer reach it.
  void detach();

  // The view of that autofill type, made the first time it is wanted.
  std::shared_ptr<NKBSingleLineView> viewForAutofill(std::int64_t autofillType);
  // The autofill type of the autofill view with that hash; 0 for any other view.
  std::int64_t autofillTypeForHashCode(std::uint64_t hashCode) const;
  // The view a field of this kind is edited in: an autofill type wins over the line type.
  NKBInputView* viewFor(std::int64_t autofillType, bool multiline);

  NKBInputView* current() const { return current_; }
  void setCurrent(NKBInputView* view) { current_ = view; }

  const std::shared_ptr<platform::Window>& window() const { return window_; }
  // The shortcut buttons the views start with, shown beside the suggestions.
  const platform::TextInputAssistantItem::Groups& originalLeadingBarButtonGroups() const {
    return originalLeadingBarButtonGroups_;
  }
  const platform::TextInputAssistantItem::Groups& originalTrailingBarButtonGroups() const {
    return originalTrailingBarButtonGroups_;
  }

 private:
  friend class HiddenViewsAccess;  // the tests' view of the views

  template <class View>
  std::shared_ptr<View> addHiddenView();
  std::shared_ptr<NKBSingleLineView> addSingleLineView();

  std::shared_ptr<platform::Window> window_;
  InputViewsDelegate* delegate_ = nullptr;
  EditingChanged editingChanged_;
  std::shared_ptr<NKBSingleLineView> singleLineView_;
  std::shared_ptr<NKBMultilineView> multilineView_;
  AutofillViews autofillViews_;
  NKBInputView* current_ = nullptr;  // one of the views above
  std::int32_t viewY_ = 0;  // where the next view goes: each sits 50 points above the one before
  platform::TextInputAssistantItem::Groups originalLeadingBarButtonGroups_;
  platform::TextInputAssistantItem::Groups originalTrailingBarButtonGroups_;
};
