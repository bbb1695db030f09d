// Creation, the engine's commands, the update pump and the one place the keyboard state changes.
#include "keyboard/bridge/NKBNativeKeyboard.h"

#include "keyboard/bridge/CredentialSaving.h"
#include "keyboard/bridge/HardwareKeyboardProbe.h"
#include "keyboard/bridge/InputTraits.h"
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

void NKBNativeKeyboard::initialize(const nkb::EngineCallbacks& callbacks) {
  // The bridge is built before it is published: engine threads may call getInstance at any
  // time and must never see a bridge without its queue.
  std::shared_ptr<NKBNativeKeyboard> bridge(new NKBNativeKeyboard(
      std::make_shared<NKBUnityCallback>(callbacks, [](const std::string& line) {
        platform::Environment::current().log().write(line);
      })));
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
      relay_(*unityCallback_, extendedCallbacks_, views_, session_, *this),
      pump_(kUpdatePeriodSeconds, [this] { return pumpPass(); }),
      hardwareKeyboardPoll_(kHardwareKeyboardPollSeconds, [this] {
        updateHardwareKeyboardConnectivity();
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
  views_.create(platform::Environment::current().application().keyWindow(), viewDelegate_,
                [self](platform::TextField& field) {
                  if (auto bridge = self.lock()) bridge->relay_.textDidChange(field);
                });
  pump_.bind(self);
  hardwareKeyboardPoll_.bind(self);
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
  // Only the singleton polls.
  pump_.stop();
  hardwareKeyboardPoll_.stop();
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

// --- The keyboard session -----------------------------------------------------------------------

nkb::KeyboardActions NKBNativeKeyboard::handle(const nkb::KeyboardInput& input) {
  return session_.handle(input, now(), *this);
}

void NKBNativeKeyboard::tellCancel() {
  unityCallback_->onKeyboardCancel();
}
void NKBNativeKeyboard::tellShow() {
  unityCallback_->onKeyboardShow();
}
void NKBNativeKeyboard::tellHide() {
  unityCallback_->onKeyboardHide();
}
void NKBNativeKeyboard::loseFocus() {
  views_.current()->loseFocus();
}
void NKBNativeKeyboard::requestFocus() {
  views_.current()->requestFocus();
}
void NKBNativeKeyboard::refreshInputViews() {
  views_.current()->refreshInputViews();
}

void NKBNativeKeyboard::keyboardWillHide() {
  const auto* input = dynamic_cast<const platform::TextInput*>(views_.current());
  handle(session_.willHide(now(), views_.current()->getAutofillType() != 0,
                           metrics_.currentKeyboardHeight() > 0,
                           input && input->isFirstResponder()));
}

// --- Update pump --------------------------------------------------------------------------------

bool NKBNativeKeyboard::pumpPass() {
  update();
  // At rest once nothing is queued or in progress: a stop may then end the pump.
  return unityEventQueue_->getCount() == 0 && !session_.requestInProgress();
}

void NKBNativeKeyboard::update() {
  metrics_.updateVisibility();
  const auto done = handle(session_.tick(now(), metrics_.keyboardVisible()));
  if (!done.has(nkb::KeyboardAction::TakeRequests)) return;  // still waiting for the keyboard
  session_.setRequestInProgress(false);
  // Unless the engine has asked for more since: its newer show or update sets the text anyway,
  // and it would take this text for that request's field.
  if (done.has(nkb::KeyboardAction::TellShow) && !hasQueuedRequests()) {
    relay_.settleEditsMadeWhileWaiting();
  }
  takeRequests();
  metrics_.reportHeight(session_.state(), *unityCallback_);
}

void NKBNativeKeyboard::takeRequests() {
  // Every text the engine has sent by now is queued, and taken below.
  const std::uint64_t textsSent = relay_.engineTextsSent();
  session_.setRequestInProgress(false);
  while (auto event = popEvent()) {
    // A show or hide stays in progress until the keyboard has followed it.
    session_.setRequestInProgress(true);
    switch (event->getType()) {
      case EventType::TextEditUpdate:
        processTextEditUpdateEvent(event);
        session_.setRequestInProgress(false);
        break;
      case EventType::KeyboardShow:
        processKeyboardShowEvent(static_cast<const NKBKeyboardShowEvent&>(*event));
        break;
      case EventType::KeyboardHide:
        processKeyboardHideEvent();
        break;
    }
  }
  relay_.engineTextsTaken(textsSent);
}

std::shared_ptr<NKBIUnityEvent> NKBNativeKeyboard::popEvent() {
  if (unityEventQueue_->getCount() == 0) return nullptr;
  return unityEventQueue_->dequeue();
}

// --- Show and hide requests ---------------------------------------------------------------------

namespace {

// A show request without a configuration reads every setting as 0, false or none.
const NKBNativeKeyboardConfiguration& configurationOf(const NKBKeyboardShowEvent& event) {
  static const NKBNativeKeyboardConfiguration kDefaults;
  return event.configuration() ? *event.configuration() : kDefaults;
}

}  // namespace

void NKBNativeKeyboard::processKeyboardShowEvent(const NKBKeyboardShowEvent& event) {
  relay_.discardComposition();
  const auto& configuration = configurationOf(event);
  relay_.adoptRules(configuration);

  NKBInputView* const previousView = views_.current();
  determineCurrentView(configuration.autofillType());
  applyKeyboardTraits(*views_.current(), configuration, views_);
  relay_.applyTextEditUpdate(event.text(), event.selectionStartPosition(),
                             event.selectionEndPosition(), true);
  // A switched view is focused by the pump once the previous view's keyboard has gone.
  handle(nkb::ShowProcessed{.viewSwitched = views_.current() != previousView});
}

void NKBNativeKeyboard::determineCurrentView(std::int64_t autofillType) {
  NKBInputView* const wanted = views_.viewFor(autofillType, relay_.lineType() != 0);
  if (wanted == views_.current()) return;
  handle(nkb::ViewSwitched{});  // while the previous view is still current
  views_.setCurrent(wanted);
  fieldRect_.applyTo(views_.current());
}

void NKBNativeKeyboard::processKeyboardHideEvent() {
  relay_.endComposition();
  handle(nkb::HideProcessed{});
}

void NKBNativeKeyboard::setTextFieldRect(std::optional<platform::Rect> pixels) {
  fieldRect_.set(pixels, platform::Environment::current().screen().nativeScale);
  fieldRect_.applyTo(views_.current());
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
