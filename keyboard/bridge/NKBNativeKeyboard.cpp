// Creation, the engine's commands and the update pump.
#include "keyboard/bridge/NKBNativeKeyboard.h"

#include <unicode/unistr.h>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/util/NKBUtil.h"
#include "platform/Environment.h"

namespace {

constexpr float kUpdatePeriodSeconds = 0.1f;
constexpr float kDeferredStepSeconds = 0.1f;
constexpr float kTemporaryFocusSeconds = 3.5f;
constexpr double kPendingTimeoutSeconds = 1.5;

// Hidden views sit left of the window, each 50 points above the one before.
constexpr double kHiddenViewX = -500;
constexpr double kHiddenViewWidth = 250;
constexpr double kHiddenViewHeight = 50;

std::mutex singletonMutex;
std::shared_ptr<NKBNativeKeyboard> singleton;

std::string toUTF8(std::u16string_view text) {
  std::string utf8;
  icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(utf8);
  return utf8;
}

}  // namespace

void NKBNativeKeyboard::initialize(
    nkb_TextEditUpdateCallback onTextEditUpdate, nkb_AutofillUpdateCallback onAutofillUpdate,
    nkb_KeyboardShowCallback onKeyboardShow, nkb_KeyboardHideCallback onKeyboardHide,
    nkb_KeyboardDoneCallback onKeyboardDone, nkb_KeyboardNextCallback onKeyboardNext,
    nkb_KeyboardCancelCallback onKeyboardCancel, nkb_SpecialKeyPressedCallback onKeyboardDelete,
    nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged,
    nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged) {
  // The bridge is built before it is published: engine threads may call getInstance at any
  // time and must never see a bridge without its queue.
  std::shared_ptr<NKBNativeKeyboard> bridge(new NKBNativeKeyboard());
  bridge->create(std::make_shared<NKBUnityCallback>(
      onTextEditUpdate, onAutofillUpdate, onKeyboardShow, onKeyboardHide, onKeyboardDone,
      onKeyboardNext, onKeyboardCancel, onKeyboardDelete, onKeyboardHeightChanged,
      onHardwareKeyboardChanged));
  std::shared_ptr<NKBNativeKeyboard> previous;
  {
    std::lock_guard lock(singletonMutex);
    previous = std::exchange(singleton, bridge);
  }
  if (previous) previous->detach();
  // Reported once the bridge is the singleton, so the engine may already call back into it.
  bridge->updateHardwareKeyboardConnectivity();
}

std::shared_ptr<NKBNativeKeyboard> NKBNativeKeyboard::getInstance() {
  std::lock_guard lock(singletonMutex);
  return singleton;
}

NKBNativeKeyboard::~NKBNativeKeyboard() = default;

double NKBNativeKeyboard::now() {
  return platform::Environment::current().uptime();
}

void NKBNativeKeyboard::create(std::shared_ptr<NKBUnityCallback> callback) {
  unityEventQueue_ = std::make_unique<NKBThreadsafeQueue>();
  unityCallback_ = std::move(callback);
  textValidator_ = std::make_unique<NKBTextValidator>();
  state_ = KeyboardState::Hidden;
  viewY_ = 0;
  window_ = platform::Environment::current().application().keyWindow();

  singleLineView_ = addHiddenView<NKBSingleLineView>();
  becomeDelegateOf(*singleLineView_);
  multilineView_ = addHiddenView<NKBMultilineView>();
  multilineView_->setDelegate(this);
  multilineView_->setMyDelegate(this);
  currentView_ = singleLineView_.get();

  autofillViews_.clear();
  getViewForAutofill(1);
  getViewForAutofill(2);

  const auto assistant = singleLineView_->inputAssistantItem();
  originalLeadingBarButtonGroups_ = assistant->leadingBarButtonGroups();
  originalTrailingBarButtonGroups_ = assistant->trailingBarButtonGroups();

  observeKeyboardNotifications();

  const std::weak_ptr<NKBNativeKeyboard> self = weak_from_this();
  updateHandler_ = [self] { pumpStep(self); };
  hardwareKeyboardUpdateHandler_ = [self] { hardwareKeyboardStep(self); };
}

template <class View>
std::shared_ptr<View> NKBNativeKeyboard::addHiddenView() {
  auto view = std::make_shared<View>(platform::Rect{kHiddenViewX, static_cast<double>(viewY_),
                                                    kHiddenViewWidth, kHiddenViewHeight});
  if (window_) window_->addSubview(view);
  viewY_ -= static_cast<std::int32_t>(kHiddenViewHeight);
  return view;
}
template std::shared_ptr<NKBSingleLineView> NKBNativeKeyboard::addHiddenView<NKBSingleLineView>();

void NKBNativeKeyboard::becomeDelegateOf(NKBSingleLineView& view) {
  view.setDelegate(this);
  view.setMyDelegate(this);
  // The action holds the bridge weakly: a view outlives a replaced bridge in nothing but the
  // window, and a replaced bridge must not hear its edits.
  const std::weak_ptr<NKBNativeKeyboard> self = weak_from_this();
  view.addTarget(platform::ControlEvent::EditingChanged, [self](platform::TextField& field) {
    if (auto bridge = self.lock()) bridge->textFieldDidChange(field);
  });
}

void NKBNativeKeyboard::observeKeyboardNotifications() {
  using platform::KeyboardNotification;
  using Handler = void (NKBNativeKeyboard::*)(const platform::Notification&);
  const std::pair<std::string_view, Handler> observed[] = {
      {KeyboardNotification::DidShow, &NKBNativeKeyboard::onKeyboardDidShow},
      {KeyboardNotification::DidHide, &NKBNativeKeyboard::onKeyboardDidHide},
      {KeyboardNotification::DidChangeFrame, &NKBNativeKeyboard::onKeyboardDidChangeFrame},
      {KeyboardNotification::WillHide, &NKBNativeKeyboard::onKeyboardWillHide},
  };
  auto& center = platform::Environment::current().notificationCenter();
  const std::weak_ptr<NKBNativeKeyboard> self = weak_from_this();
  for (const auto& entry : observed) {
    const Handler handler = entry.second;
    observerTokens_.push_back(center.addObserver(
        entry.first, [self, handler](const platform::Notification& notification) {
          if (auto bridge = self.lock()) ((*bridge).*handler)(notification);
        }));
  }
}

void NKBNativeKeyboard::detach() {
  auto& center = platform::Environment::current().notificationCenter();
  for (auto token : observerTokens_) center.removeObserver(token);
  observerTokens_.clear();
  if (!window_) return;
  // Every hidden view this bridge made (companions included) names it as delegate.
  const auto subviews = window_->subviews();
  for (const auto& subview : subviews) {
    if (auto* field = dynamic_cast<NKBSingleLineView*>(subview.get());
        field && field->delegate() == this) {
      field->setDelegate(nullptr);
      field->setMyDelegate(nullptr);
      field->removeFromSuperview();
    } else if (auto* view = dynamic_cast<NKBMultilineView*>(subview.get());
               view && view->delegate() == this) {
      view->setDelegate(nullptr);
      view->setMyDelegate(nullptr);
      view->removeFromSuperview();
    }
  }
}

// --- Engine commands ----------------------------------------------------------------------------

void NKBNativeKeyboard::showKeyboard(std::u16string text, std::int32_t selectionStartPosition,
                                     std::int32_t selectionEndPosition,
                                     const std::optional<std::u16string>& configurationJSON) {
  std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration;
  if (configurationJSON) {
    configuration = NKBNativeKeyboardConfiguration::fromJSONText(toUTF8(*configurationJSON));
  }
  unityEventQueue_->enqueue(std::make_shared<NKBKeyboardShowEvent>(
      std::move(text), selectionStartPosition, selectionEndPosition, std::move(configuration)));
}

void NKBNativeKeyboard::hideKeyboard() {
  unityEventQueue_->enqueue(std::make_shared<NKBKeyboardHideEvent>());
}

void NKBNativeKeyboard::updateTextEdit(std::u16string text, std::int32_t selectionStartPosition,
                                       std::int32_t selectionEndPosition) {
  auto event = std::make_shared<NKBTextEditUpdateEvent>(std::move(text), selectionStartPosition,
                                                        selectionEndPosition);
  // Newest first, so the pump never takes an update newer than the slot.
  setNewestTextEditUpdateEventSafe(event);
  unityEventQueue_->enqueue(std::move(event));
}

void NKBNativeKeyboard::requestTextEditUpdate() {
  auto self = shared_from_this();
  NKBUtil::runOnMainThread(
      [self] {
        self->currentView_->requestFocus();
        self->currentView_->refreshInputViews();
        NKBUtil::runOnMainThread([self] { self->currentView_->loseFocus(); },
                                 kTemporaryFocusSeconds);
      },
      kDeferredStepSeconds);
}

void NKBNativeKeyboard::restoreKeyboard() {
  auto self = shared_from_this();
  NKBUtil::runOnMainThread(
      [self] {
        self->state_ = KeyboardState::PendingShow;
        self->pendingStartTime_ = now();
        self->visibleStartTime_ = now();
        self->currentView_->requestFocus();
        self->currentView_->refreshInputViews();
      },
      kDeferredStepSeconds);
}

void NKBNativeKeyboard::enableUpdates() {
  if (updatesEnabled_) return;
  updatesEnabled_ = true;
  if (cancelUpdateWhenDone_) {
    // The pump is still running toward a stop: let it go on instead of starting a second chain.
    cancelUpdateWhenDone_ = false;
    return;
  }
  NKBUtil::runOnMainThread(updateHandler_, 0);
}

void NKBNativeKeyboard::disableUpdates() {
  if (!updatesEnabled_) return;
  updatesEnabled_ = false;
  cancelUpdateWhenDone_ = true;
}

// --- Update pump --------------------------------------------------------------------------------

void NKBNativeKeyboard::pumpStep(const std::weak_ptr<NKBNativeKeyboard>& bridge) {
  auto self = bridge.lock();
  if (!self || self != getInstance()) return;
  self->update();
  if (self->cancelUpdateWhenDone_ && self->unityEventQueue_->getCount() == 0 &&
      !self->currentEvent_) {
    self->cancelUpdateWhenDone_ = false;
    return;
  }
  NKBUtil::runOnMainThread(self->updateHandler_, kUpdatePeriodSeconds);
}

void NKBNativeKeyboard::update() {
  switch (state_) {
    case KeyboardState::PendingReload:
      updateKeyboardVisibility();
      if (keyboardVisible_) return;
      state_ = KeyboardState::PendingShow;
      currentView_->requestFocus();
      currentView_->refreshInputViews();
      return;
    case KeyboardState::PendingShow:
      updateKeyboardVisibility();
      if (!keyboardVisible_ && now() - pendingStartTime_ <= kPendingTimeoutSeconds) {
        currentView_->requestFocus();
        return;
      }
      state_ = KeyboardState::Visible;
      unityCallback_->onKeyboardShow();
      break;
    case KeyboardState::PendingHide:
      updateKeyboardVisibility();
      if (keyboardVisible_ && now() - pendingStartTime_ <= kPendingTimeoutSeconds) {
        currentView_->loseFocus();
        return;
      }
      visibleStartTime_ = now();
      state_ = KeyboardState::Hidden;
      unityCallback_->onKeyboardHide();
      break;
    case KeyboardState::Hidden:
    case KeyboardState::Visible:
      break;
  }

  currentEvent_ = nullptr;
  while (auto event = popEvent()) {
    currentEvent_ = event;
    switch (event->getType()) {
      case EventType::TextEditUpdate:
        processTextEditUpdateEvent(event);
        currentEvent_ = nullptr;
        break;
      case EventType::KeyboardShow:
        processKeyboardShowEvent(static_cast<const NKBKeyboardShowEvent&>(*event));
        break;
      case EventType::KeyboardHide:
        processKeyboardHideEvent(static_cast<const NKBKeyboardHideEvent&>(*event));
        break;
    }
  }

  updateKeyboardHeight();
}

std::shared_ptr<NKBIUnityEvent> NKBNativeKeyboard::popEvent() {
  if (unityEventQueue_->getCount() == 0) return nullptr;
  return unityEventQueue_->dequeue();
}

void NKBNativeKeyboard::setNewestTextEditUpdateEventSafe(
    std::shared_ptr<NKBTextEditUpdateEvent> event) {
  std::lock_guard lock(newestTextEditUpdateLock_);
  newestTextEditUpdateEventSafe_ = std::move(event);
}

std::shared_ptr<NKBTextEditUpdateEvent> NKBNativeKeyboard::getNewestTextEditUpdateEventSafe()
    const {
  std::lock_guard lock(newestTextEditUpdateLock_);
  return newestTextEditUpdateEventSafe_;
}
