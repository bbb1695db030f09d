// The hidden views sit left of the window, out of sight, each 50 points above the one before. An
// autofill view is marked with its content type so that the platform's autofill offers matching
// suggestions.
#include "keyboard/bridge/HiddenViews.h"

#include <string>

#include "keyboard/bridge/KeyboardTraits.h"
#include "nkb/nkb.h"
#include "platform/Environment.h"

namespace {

// A view spans x from -500 to -250, so its right edge stays 250 points short of x = 0.
constexpr double kHiddenViewX = -500;
constexpr double kHiddenViewWidth = 250;
constexpr double kHiddenViewHeight = 50;

constexpr std::int64_t kUsername = NKB_AUTOFILL_USERNAME;
constexpr std::int64_t kPassword = NKB_AUTOFILL_PASSWORD;
constexpr std::int64_t kNewPassword = NKB_AUTOFILL_NEW_PASSWORD;

}  // namespace

// The window may be null: the views are then made and wired to the delegate all the same, but
// stand in no window, and detach() has nothing to take out.
void HiddenViews::create(std::shared_ptr<platform::Window> window, InputViewsDelegate& delegate,
                         EditingChanged editingChanged) {
  window_ = std::move(window);
  delegate_ = &delegate;
  editingChanged_ = std::move(editingChanged);
  // The order of creation fixes the places: single-line view at y 0, multi-line at -50, user name
  // at -100, the password's companion at -150 and the password view at -200.
  viewY_ = 0;

  singleLineView_ = addSingleLineView();
  // No editing-changed action is added here, because a multi-line view reports its edits through
  // the delegate's textViewDidChange.
  multilineView_ = addHiddenView<NKBMultilineView>();
  multilineView_->setDelegate(delegate_);
  multilineView_->setMyDelegate(delegate_);
  current_ = singleLineView_.get();

  // viewForAutofill returns a stored view when it has one, so the map is emptied first; otherwise
  // a second create() would get back views wired to the former delegate and window.
  autofillViews_.clear();
  viewForAutofill(kUsername);
  viewForAutofill(kPassword);

  // Read before applyKeyboardTraits can empty the groups, since it later restores them from these
  // copies.
  const auto assistant = singleLineView_->inputAssistantItem();
  originalLeadingBarButtonGroups_ = assistant->leadingBarButtonGroups();
  originalTrailingBarButtonGroups_ = assistant->trailingBarButtonGroups();
}

template <class View>
std::shared_ptr<View> HiddenViews::addHiddenView() {
  auto view = std::make_shared<View>(platform::Rect{kHiddenViewX, static_cast<double>(viewY_),
                                                    kHiddenViewWidth, kHiddenViewHeight});
  if (window_) window_->addSubview(view);
  viewY_ -= static_cast<std::int32_t>(kHiddenViewHeight);
  return view;
}

std::shared_ptr<NKBSingleLineView> HiddenViews::addSingleLineView() {
  auto view = addHiddenView<NKBSingleLineView>();
  view->setDelegate(delegate_);
  view->setMyDelegate(delegate_);
  // The action is copied from editingChanged_, so that member has to be set before the first
  // single-line view is made.
  view->addTarget(platform::ControlEvent::EditingChanged, editingChanged_);
  return view;
}

void HiddenViews::detach() {
  if (!window_) return;
  // The toolkit's delegate getters are compared with the matching base of the delegate, hence one
  // converted pointer for each protocol.
  const platform::TextFieldDelegate* const fieldDelegate = delegate_;
  const platform::TextViewDelegate* const viewDelegate = delegate_;
  // Held as a copy, because removeFromSuperview changes the window's own list during the loop.
  const auto subviews = window_->subviews();
  for (const auto& subview : subviews) {
    // The delegate tells whose view this is. When a bridge is replaced, the new one's views
    // already stand in the same window, and they must stay.
    if (auto* field = dynamic_cast<NKBSingleLineView*>(subview.get());
        field && field->delegate() == fieldDelegate) {
      field->setDelegate(nullptr);
      field->setMyDelegate(nullptr);
      field->removeFromSuperview();
    } else if (auto* view = dynamic_cast<NKBMultilineView*>(subview.get());
               view && view->delegate() == viewDelegate) {
      view->setDelegate(nullptr);
      view->setMyDelegate(nullptr);
      view->removeFromSuperview();
    }
  }
}

std::shared_ptr<NKBSingleLineView> HiddenViews::viewForAutofill(std::int64_t autofillType) {
  if (auto found = autofillViews_.find(autofillType); found != autofillViews_.end()) {
    return found->second;
  }
  const bool passwordLike = autofillType == kPassword || autofillType == kNewPassword;
  if (passwordLike) {
    // The companion stands in the window beside the password view; nothing here keeps it.
    addSingleLineView()->setAutofillType(autofillType);
  }

  // A type without a content type still gets a working view. It is stored too, so the log line is
  // written once for that type and not at each show.
  auto view = addSingleLineView();
  view->setAutofillType(autofillType);
  if (const auto contentType = nkb::textContentTypeForAutofillType(autofillType)) {
    view->setTextContentType(std::string(*contentType));
  } else {
    platform::Environment::current().log().write("Unknown type: " + std::to_string(autofillType));
  }
  view->setSecureTextEntry(passwordLike);
  autofillViews_.emplace(autofillType, view);
  return view;
}

// Searches the stored autofill views only, so a password's companion, which is not in the map,
// gives 0 just as the plain views do.
std::int64_t HiddenViews::autofillTypeForHashCode(std::uint64_t hashCode) const {
  for (const auto& [type, view] : autofillViews_) {
    if (view->getHashCode() == hashCode) return view->getAutofillType();
  }
  return 0;
}

// May add a view to the window as a side effect when the type is new. The bare pointer stays good
// because the map, or a member, goes on owning the view.
NKBInputView* HiddenViews::viewFor(std::int64_t autofillType, bool multiline) {
  if (autofillType != 0) return viewForAutofill(autofillType).get();
  if (multiline) return multilineView_.get();
  return singleLineView_.get();
}
