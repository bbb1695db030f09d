// Creation, the engine's commands, the update pump and the one place the keyboard state changes.
#include "keyboard/bridge/NKBNativeKeyboard.h"

#include "keyboard/bridge/CredentialSaving.h"
#include "keyboard/bridge/HardwareKeyboardProbe.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/text/Utf.h"
#include "keyboard/util/NKBUtil.h"
#include "platform/Environment.h"
#include "platform/TextInput.h"

namespace {

constexpr float kUpdatePeriodSeconds = 0.1f;
constexpr float kHardwareKeyboardPollSeconds = 3.0f;
constexpr float kDeferredStepSeconds = 0.1f;
constexpr float kTemporaryFocusSeconds = 3.5f;

std::mutex singletonMutex;
std::shared_ptr<NKBNativeKeyboard> singleton;

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

void NKBNativeKeyboard::initialize(
    nkb_TextEditUpdateCallback onTextEditUpdate, nkb_AutofillUpdateCallback onAutofillUpdate,
    nkb_KeyboardShowCallback onKeyboardShow, nkb_KeyboardHideCallback onKeyboardHide,
    nkb_KeyboardDoneCallback onKeyboardDone, nkb_KeyboardNextCallback onKeyboardNext,
    nkb_KeyboardCancelCallback onKeyboardCancel, nkb_SpecialKeyPressedCallback onKeyboardDelete,
    nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged,
    nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged) {
  // The bridge is built before it is published: engine threads may call getInstance at any
  // time and must never see a bridge without its queue.
  std::shared_ptr<NKBNativeKeyboard> bridge(
      new NKBNativeKeyboard(std::make_shared<NKBUnityCallback>(
          onTextEditUpdate, onAutofillUpdate, onKeyboardShow, onKeyboardHide, onKeyboardDone,
          onKeyboardNext, onKeyboardCancel, onKeyboardDelete, onKeyboardHeightChanged,
          onHardwareKeyboardChanged,
          [](const std::string& line) { platform::Environment::current().log().write(line); })));
  bridge->create();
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

NKBNativeKeyboard::NKBNativeKeyboard(std::shared_ptr<const NKBUnityCallback> callback)
    : unityCallback_(std::move(callback)),
      unityEventQueue_(std::make_unique<NKBThreadsafeQueue>()),
      metrics_(views_),
      relay_(*unityCallback_, extendedCallbacks_, views_, currentEvent_),
      pump_(*this, kUpdatePeriodSeconds,
            [](NKBNativeKeyboard& bridge) { return bridge.pumpPass(); }),
      hardwareKeyboardPoll_(*this, kHardwareKeyboardPollSeconds, [](NKBNativeKeyboard& bridge) {
        bridge.updateHardwareKeyboardConnectivity();
        return true;  // one last tick after a stop is asked
      }) {}

NKBNativeKeyboard::~NKBNativeKeyboard() = default;

double NKBNativeKeyboard::now() {
  return platform::Environment::current().uptime();
}

void NKBNativeKeyboard::create() {
  // The editing-changed action holds the bridge weakly: a view outlives a replaced bridge in
  // nothing but the window, and a replaced bridge must not hear its edits.
  const std::weak_ptr<NKBNativeKeyboard> self = weak_from_this();
  views_.create(platform::Environment::current().application().keyWindow(), relay_,
                [self](platform::TextField& field) {
                  if (auto bridge = self.lock()) bridge->relay_.textFieldDidChange(field);
                });
  observeKeyboardNotifications();
}

void NKBNativeKeyboard::observeKeyboardNotifications() {
  using platform::KeyboardNotification;
  using platform::Notification;
  using Handler = void (*)(NKBNativeKeyboard&, const Notification&);
  const std::pair<std::string_view, Handler> observed[] = {
      {KeyboardNotification::DidShow,
       [](NKBNativeKeyboard& bridge, const Notification& n) {
         bridge.metrics_.keyboardDidShow(n);
       }},
      {KeyboardNotification::DidHide,
       [](NKBNativeKeyboard& bridge, const Notification& n) {
         bridge.metrics_.keyboardDidHide(n);
       }},
      {KeyboardNotification::DidChangeFrame,
       [](NKBNativeKeyboard& bridge, const Notification& n) {
         bridge.metrics_.keyboardDidChangeFrame(n);
       }},
      {KeyboardNotification::WillHide,
       [](NKBNativeKeyboard& bridge, const Notification&) { bridge.keyboardWillHide(); }},
  };
  auto& center = platform::Environment::current().notificationCenter();
  const std::weak_ptr<NKBNativeKeyboard> self = weak_from_this();
  for (const auto& [name, handler] : observed) {
    observerTokens_.push_back(
        center.addObserver(name, [self, handler = handler](const Notification& notification) {
          if (auto bridge = self.lock()) handler(*bridge, notification);
        }));
  }
}

void NKBNativeKeyboard::detach() {
  auto& center = platform::Environment::current().notificationCenter();
  for (auto token : observerTokens_) center.removeObserver(token);
  observerTokens_.clear();
  views_.detach();
}

// --- Engine commands ----------------------------------------------------------------------------

void NKBNativeKeyboard::showKeyboard(std::u16string text, std::int32_t selectionStartPosition,
                                     std::int32_t selectionEndPosition,
                                     const std::optional<std::u16string>& configurationJSON) {
  std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration;
  if (configurationJSON) {
    configuration =
        NKBNativeKeyboardConfiguration::fromJSONText(nkb::utf8FromUtf16(*configurationJSON));
  }
  showKeyboard(std::move(text), selectionStartPosition, selectionEndPosition,
               std::move(configuration));
}

void NKBNativeKeyboard::showKeyboard(
    std::u16string text, std::int32_t selectionStartPosition, std::int32_t selectionEndPosition,
    std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration) {
  const auto length = static_cast<std::int64_t>(text.size());
  unityEventQueue_->enqueue(std::make_shared<NKBKeyboardShowEvent>(
      std::move(text), selectionStartPosition, selectionEndPosition, std::move(configuration)));
  // After the queue, so that the pump never counts a text it cannot take yet.
  relay_.engineSentText(length);
}

void NKBNativeKeyboard::hideKeyboard() {
  unityEventQueue_->enqueue(std::make_shared<NKBKeyboardHideEvent>());
}

void NKBNativeKeyboard::updateTextEdit(std::u16string text, std::int32_t selectionStartPosition,
                                       std::int32_t selectionEndPosition) {
  const auto length = static_cast<std::int64_t>(text.size());
  auto event = std::make_shared<NKBTextEditUpdateEvent>(
      std::move(text), selectionStartPosition, selectionEndPosition, relay_.textsRelayed());
  // Newest first, so the pump never takes an update newer than the slot.
  setNewestTextEditUpdateEventSafe(event);
  unityEventQueue_->enqueue(std::move(event));
  relay_.engineSentText(length);
}

void NKBNativeKeyboard::requestTextEditUpdate() {
  auto self = shared_from_this();
  NKBUtil::runOnMainThread(
      [self] {
        self->currentView()->requestFocus();
        self->currentView()->refreshInputViews();
        NKBUtil::runOnMainThread([self] { self->currentView()->loseFocus(); },
                                 kTemporaryFocusSeconds);
      },
      kDeferredStepSeconds);
}

void NKBNativeKeyboard::restoreKeyboard() {
  auto self = shared_from_this();
  NKBUtil::runOnMainThread([self] { self->handle(nkb::KeyboardRestored{}); }, kDeferredStepSeconds);
}

void NKBNativeKeyboard::saveCredentials(const std::optional<std::u16string>& domain) {
  nkb::saveCredentials(views_, domain);
}

// --- The keyboard state -------------------------------------------------------------------------

nkb::KeyboardActions NKBNativeKeyboard::handle(const nkb::KeyboardInput& input) {
  using nkb::KeyboardAction;
  const nkb::KeyboardTransition transition = nkb::nextKeyboardTransition(state_, input);
  const nkb::KeyboardActions actions = transition.actions;
  if (actions.has(KeyboardAction::TellCancel)) unityCallback_->onKeyboardCancel();
  state_ = transition.state;
  if (actions.has(KeyboardAction::RecordPendingStart)) pendingStartTime_ = now();
  if (actions.has(KeyboardAction::RecordVisibleStart)) visibleStartTime_ = now();
  NKBInputView& view = *views_.current();
  if (actions.has(KeyboardAction::LoseFocus)) view.loseFocus();
  if (actions.has(KeyboardAction::RequestFocus)) view.requestFocus();
  if (actions.has(KeyboardAction::RefreshInputViews)) view.refreshInputViews();
  if (actions.has(KeyboardAction::TellShow)) unityCallback_->onKeyboardShow();
  if (actions.has(KeyboardAction::TellHide)) unityCallback_->onKeyboardHide();
  return actions;
}

void NKBNativeKeyboard::keyboardWillHide() {
  const auto* input = dynamic_cast<const platform::TextInput*>(views_.current());
  handle(nkb::KeyboardWillHide{
      .secondsSinceVisibleStart = now() - visibleStartTime_,
      .autofillViewInCharge = views_.current()->getAutofillType() != 0,
      .heightRecorded = metrics_.currentKeyboardHeight() > 0,
      .viewFocused = input && input->isFirstResponder(),
  });
}

// --- Update pump --------------------------------------------------------------------------------

bool NKBNativeKeyboard::pumpPass() {
  update();
  // At rest once nothing is queued or in progress: a stop may then end the pump.
  return unityEventQueue_->getCount() == 0 && !currentEvent_;
}

void NKBNativeKeyboard::update() {
  metrics_.updateVisibility();
  const auto done = handle(nkb::PumpTick{.keyboardVisible = metrics_.keyboardVisible(),
                                         .secondsPending = now() - pendingStartTime_});
  if (!done.has(nkb::KeyboardAction::TakeRequests)) return;  // still waiting for the keyboard
  currentEvent_ = nullptr;
  // Unless the engine has asked for more since: its newer show or update sets the text anyway,
  // and it would take this text for that request's field.
  if (done.has(nkb::KeyboardAction::TellShow) && !hasQueuedRequests()) {
    relay_.settleEditsMadeWhileWaiting();
  }
  takeRequests();
  metrics_.reportHeight(state_, *unityCallback_);
}

void NKBNativeKeyboard::takeRequests() {
  // Every text the engine has sent by now is queued, and taken below.
  const std::uint64_t textsSent = relay_.engineTextsSent();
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
  relay_.engineTextsTaken(textsSent);
}

std::shared_ptr<NKBIUnityEvent> NKBNativeKeyboard::popEvent() {
  if (unityEventQueue_->getCount() == 0) return nullptr;
  return unityEventQueue_->dequeue();
}

// --- The engine's text updates ------------------------------------------------------------------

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

void NKBNativeKeyboard::processTextEditUpdateEvent(const std::shared_ptr<NKBIUnityEvent>& event) {
  // Only the newest update is applied; older ones queued before it are stale.
  const auto newest = getNewestTextEditUpdateEventSafe();
  if (!newest || event.get() != newest.get()) return;
  const bool applied = relay_.applyTextEditUpdate(newest->text(), newest->selectionStartPosition(),
                                                  newest->selectionEndPosition(), false);
  // The engine's update wins, as its commands do: it is applied even when the user's keys
  // overtook it. Had the engine heard those keys' texts after sending it, its last word from the
  // bridge would now be a text the view no longer holds, so it hears the view's.
  // Unless the engine has asked for more since: a queued show would take that text for its
  // own field.
  if (applied && newest->textsHeard() != relay_.textsRelayed() && !hasQueuedRequests()) {
    relay_.relayAppliedUpdate();
  }
}

// --- Hardware keyboard --------------------------------------------------------------------------

void NKBNativeKeyboard::updateHardwareKeyboardConnectivity() {
  const bool connected = nkb::isHardwareKeyboardAttached();
  if (connected == hardwareKeyboardConnected_) return;
  hardwareKeyboardConnected_ = connected;
  unityCallback_->onHardwareKeyboardChanged(connected);
}
