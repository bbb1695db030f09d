// Creation, the engine's commands, the update pump and the one place the keyboard state changes.
#include "keyboard/bridge/NKBNativeKeyboard.h"

#include "base/Mutex.h"
#include "keyboard/bridge/CredentialSaving.h"
#include "keyboard/bridge/HardwareKeyboardProbe.h"
#include "keyboard/bridge/InputTraits.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/text/Utf.h"
#include "keyboard/util/NKBUtil.h"
#include "platform/Environment.h"
#include "platform/HardwareKeyboardMonitor.h"
#include "platform/TextInput.h"

namespace {

constexpr float kUpdatePeriodSeconds = 0.1f;
constexpr float kHardwareKeyboardPollSeconds = 3.0f;

nkb::Mutex singletonMutex;
std::shared_ptr<NKBNativeKeyboard> singleton;

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

void NKBNativeKeyboard::initialize(const nkb::EngineCallbacks& callbacks) {
  // The bridge is built before it is published: engine threads may call getInstance at any
  // time and must never see a bridge without its queue.
  std::shared_ptr<NKBNativeKeyboard> bridge(new NKBNativeKeyboard(callbacks));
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

// Gives null before the first initialize. The returned pointer keeps the bridge alive for the
// caller even if it is replaced in the meantime.
std::shared_ptr<NKBNativeKeyboard> NKBNativeKeyboard::getInstance() {
  std::lock_guard lock(singletonMutex);
  return singleton;
}

NKBNativeKeyboard::NKBNativeKeyboard(const nkb::EngineCallbacks& callbacks)
    : callbackGuard_(
          [](const std::string& line) { platform::Environment::current().log().write(line); }),
      unityCallback_(callbacks, callbackGuard_),
      metrics_(views_),
      extendedCallbacks_(callbackGuard_),
      relay_(unityCallback_, extendedCallbacks_, views_, session_, requests_, *this),
      pump_(kUpdatePeriodSeconds, [this] { return pumpPass(); }),
      hardwareKeyboardPoll_(kHardwareKeyboardPollSeconds, [this] {
        updateHardwareKeyboardConnectivity();
        return true;  // one last tick after a stop is asked
      }) {}

NKBNativeKeyboard::~NKBNativeKeyboard() = default;

// The one clock behind the session, the request queue and delayed steps, so times taken in one can
// be compared with times from another.
double NKBNativeKeyboard::now() {
  return platform::Environment::current().uptime();
}

// Runs once for a bridge: a second call would register a second set of observers, and each
// notification would be handled twice.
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
      // A device that knows at once: the engine hears it without waiting for the next poll.
      {platform::kHardwareKeyboardDidChangeNotification,
       [](NKBNativeKeyboard& bridge, const Notification&) {
         if (bridge.hardwareKeyboardPoll_.enabled()) bridge.updateHardwareKeyboardConnectivity();
       }},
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
  // Whatever pass it is still in (a callback of its own may have replaced it), the engine hears
  // no more of it.
  callbackGuard_.silence();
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
    configuration = NKBNativeKeyboardConfiguration::fromJSONText(
        nkb::utf8FromUtf16(*configurationJSON), platform::Environment::current().jsonReader());
  }
  showKeyboard(std::move(text), selectionStartPosition, selectionEndPosition,
               std::move(configuration));
}

void NKBNativeKeyboard::showKeyboard(
    std::u16string text, std::int32_t selectionStartPosition, std::int32_t selectionEndPosition,
    std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration) {
  // Taken before the text is moved into the event. It counts UTF-16 units, so a character outside
  // the basic plane counts as 2.
  const auto length = static_cast<std::int64_t>(text.size());
  requests_.queueShow(std::make_shared<NKBKeyboardShowEvent>(
      std::move(text), selectionStartPosition, selectionEndPosition, std::move(configuration)));
  // After the queue, so that the pump never counts a text it cannot take yet.
  relay_.engineSentText(length);
}

void NKBNativeKeyboard::hideKeyboard() {
  requests_.queueHide();
}

void NKBNativeKeyboard::updateTextEdit(std::u16string text, std::int32_t selectionStartPosition,
                                       std::int32_t selectionEndPosition) {
  const auto length = static_cast<std::int64_t>(text.size());
  // The event notes how many texts had been relayed when the engine sent this one, so the count at
  // the time it is applied can show whether more have gone out since.
  requests_.queueUpdate(std::make_shared<NKBTextEditUpdateEvent>(
      std::move(text), selectionStartPosition, selectionEndPosition, relay_.textsRelayed()));
  // Counted after queueing, for the same reason as in showKeyboard.
  relay_.engineSentText(length);
}

void NKBNativeKeyboard::requestTextEditUpdate() {
  requests_.requestTextEditUpdate(*this);
}

void NKBNativeKeyboard::restoreKeyboard() {
  requests_.restore(*this);
}

void NKBNativeKeyboard::saveCredentials(const std::optional<std::u16string>& domain) {
  nkb::saveCredentials(views_, domain);
}

void NKBNativeKeyboard::setTextFieldRect(std::optional<platform::Rect> pixels) {
  // The rectangle is kept as well as applied, because switchView has to give it to a view that
  // becomes current later.
  fieldRect_.set(pixels, platform::Environment::current().screen().nativeScale);
  fieldRect_.applyTo(views_.current());
}

void NKBNativeKeyboard::announce(const std::u16string& message) {
  platform::Environment& environment = platform::Environment::current();
  if (message.empty()) {
    environment.log().write("nkb_announce: no message, nothing announced");
    return;
  }
  if (const auto screenReader = environment.screenReader()) screenReader->announce(message);
}

// --- The keyboard session -----------------------------------------------------------------------

nkb::KeyboardActions NKBNativeKeyboard::handle(const nkb::KeyboardInput& input) {
  // Inputs to the session pass through here, so they share the clock and have this bridge to carry
  // out the resulting actions.
  return session_.handle(input, now(), *this);
}

void NKBNativeKeyboard::tellCancel() {
  unityCallback_.onKeyboardCancel();
}
void NKBNativeKeyboard::tellShow() {
  unityCallback_.onKeyboardShow();
}
void NKBNativeKeyboard::tellHide() {
  unityCallback_.onKeyboardHide();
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
  // Null when the view is not a text input, which then counts as not having the focus.
  const auto* input = dynamic_cast<const platform::TextInput*>(views_.current());
  // willHide turns the situation into an input for the session: the time, whether an autofill view
  // is current, whether a height is still recorded and whether the view still has the focus. The
  // session decides what follows; nothing is told to the engine directly from here.
  handle(session_.willHide(now(), views_.current()->getAutofillType() != 0,
                           metrics_.currentKeyboardHeight() > 0,
                           input && input->isFirstResponder()));
}

// --- Update pump --------------------------------------------------------------------------------

bool NKBNativeKeyboard::pumpPass() {
  // Runs before the rest check, so that a request finished in this pass already counts as done.
  update();
  // At rest once nothing is queued or in progress: a stop may then end the pump.
  return requests_.atRest();
}

void NKBNativeKeyboard::update() {
  metrics_.updateVisibility();
  requests_.pumpTick(now(), metrics_.keyboardVisible(), *this, relay_);
}

// --- The engine's requests, carried out ---------------------------------------------------------

void NKBNativeKeyboard::switchView(nkb::ViewChoice view) {
  views_.setCurrent(views_.viewFor(view.autofillType, view.multiline));
  fieldRect_.applyTo(views_.current());
}
void NKBNativeKeyboard::applyTraits(const NKBNativeKeyboardConfiguration& configuration) {
  applyKeyboardTraits(*views_.current(), configuration, views_);
}
void NKBNativeKeyboard::reportHeight(KeyboardState state) {
  metrics_.reportHeight(state, unityCallback_);
}
bool NKBNativeKeyboard::viewFocused() const {
  const auto* input = dynamic_cast<const platform::TextInput*>(views_.current());
  return input && input->isFirstResponder();
}
void NKBNativeKeyboard::runLater(double seconds, std::function<void(double now)> step) {
  // The bridge lives until the step has run.
  NKBUtil::runOnMainThread([self = shared_from_this(), step = std::move(step)] { step(now()); },
                           static_cast<float>(seconds));
}

// --- Hardware keyboard --------------------------------------------------------------------------

void NKBNativeKeyboard::updateHardwareKeyboardConnectivity() {
  const bool connected = nkb::isHardwareKeyboardAttached();
  if (connected == hardwareKeyboardConnected_) return;
  hardwareKeyboardConnected_ = connected;
  unityCallback_.onHardwareKeyboardChanged(connected);
}
