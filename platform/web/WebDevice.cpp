#include "platform/web/WebDevice.h"

#include <algorithm>
#include <utility>

#include "platform/Environment.h"
#include "platform/TextInput.h"
#include "platform/TextView.h"
#include "platform/web/PageFunctions.h"
#include "platform/web/PerformanceClock.h"

namespace platform::web {
namespace {

bool liesInTree(const View& root, const TextInput* input) {
  if (&root == input) return true;
  return std::any_of(root.subviews().begin(), root.subviews().end(),
                     [input](const auto& subview) { return liesInTree(*subview, input); });
}

TextRange ordered(std::int32_t a, std::int32_t b) {
  return {{std::min(a, b)}, {std::max(a, b)}};
}

}  // namespace

std::shared_ptr<WebDevice> WebDevice::install() {
  Environment& environment = Environment::current();
  environment.reset(std::make_shared<PerformanceClock>());
  const double scale = nkb_web_screen_scale();
  environment.screen() =
      Screen{{0, 0, nkb_web_screen_width(), nkb_web_screen_height()}, scale, scale};

  auto device = std::make_shared<WebDevice>(Passkey{});
  environment.application().setKeyWindow(device->window_);
  environment.setKeyboardHost(device);
  environment.setCredentialStore(device->credentials_);
  environment.runtime().registerClass(device->hardwareKeyboard_);
  return device;
}

std::shared_ptr<WebDevice> WebDevice::current() {
  return std::dynamic_pointer_cast<WebDevice>(Environment::current().keyboardHost());
}

WebDevice::WebDevice(Passkey)
    : window_(std::make_shared<Window>(Environment::current().screen().bounds)),
      credentials_(std::make_shared<BrowserCredentialStore>()),
      hardwareKeyboard_(std::make_shared<BrowserHardwareKeyboard>()) {}

// --- The user's actions -------------------------------------------------------------------------

template <typename Action>
bool WebDevice::withInput(std::int32_t id, Action action) {
  TextInput* input = inputFor(id);
  if (input) action(*input, peerFor(*input));
  afterReport();
  return input != nullptr;
}

bool WebDevice::userReplace(std::int32_t id, std::int32_t start, std::int32_t end,
                            const std::u16string& text) {
  bool replaced = false;
  withInput(id, [&](TextInput& input, DomTextInputPeer& peer) {
    const TextRange range = ordered(start, end);
    std::u16string shown = input.text();
    replaced = input.userReplace({range.start.offset, range.end.offset - range.start.offset}, text);
    if (!replaced) return;
    // The browser shows the edit as the toolkit made it: the range replaced, the caret after it.
    shown.replace(static_cast<std::size_t>(range.start.offset),
                  static_cast<std::size_t>(range.end.offset - range.start.offset), text);
    const auto caret = static_cast<std::int32_t>(range.start.offset + text.size());
    peer.userShowed(std::move(shown), {{caret}, {caret}});
  });
  return replaced;
}

bool WebDevice::pressReturn(std::int32_t id) {
  return withInput(id, [](TextInput& input, DomTextInputPeer&) { input.insertText(u"\n"); });
}

bool WebDevice::pressDelete(std::int32_t id) {
  return withInput(id, [](TextInput& input, DomTextInputPeer&) { input.deleteBackward(); });
}

bool WebDevice::userSelect(std::int32_t id, std::int32_t start, std::int32_t end) {
  return withInput(id, [&](TextInput& input, DomTextInputPeer& peer) {
    peer.userShowed(ordered(start, end));
    input.userSelect(start, end);
  });
}

bool WebDevice::userDismiss(std::int32_t id) {
  return withInput(id, [](TextInput& input, DomTextInputPeer&) { input.resignFirstResponder(); });
}

// --- The page's reports -------------------------------------------------------------------------

void WebDevice::keyboardHeightChanged(double height) {
  keyboard_.heightChanged(height);
  afterReport();
}

void WebDevice::hardwareKeyboardChanged(bool attached) {
  hardwareKeyboard_->setAttached(attached);
  afterReport();
}

void WebDevice::timerFired() {
  Environment::current().mainQueue().runDue();
  afterReport();
}

void WebDevice::credentialRequestEnded(std::int32_t request, std::optional<std::string> error) {
  credentials_->requestEnded(request, std::move(error));
  afterReport();
}

void WebDevice::armTimer(std::optional<double> earliest) {
  nkb_web_arm_timer(earliest.value_or(-1.0));
}

void WebDevice::afterReport() {
  if (TextInput* focused = window_->firstResponder()) {
    if (DomTextInputPeer* peer = existingPeerFor(*focused)) peer->showChanges(*focused);
  }
  armTimer(Environment::current().mainQueue().nextDueTime());
}

// --- The keyboard host --------------------------------------------------------------------------

void WebDevice::firstResponderChanged(TextInput* resigned, TextInput* became) {
  if (resigned) {
    if (DomTextInputPeer* peer = existingPeerFor(*resigned))
      peer->didResignFirstResponder(*resigned);
  }
  if (became) {
    DomTextInputPeer& peer = peerFor(*became);
    peer.traitsDidChange(*became);
    peer.didBecomeFirstResponder(*became);
  }
}

void WebDevice::inputViewsReloaded(TextInput& input) {
  peerFor(input).inputViewsDidReload(input);
}

// --- Peers --------------------------------------------------------------------------------------

DomTextInputPeer& WebDevice::peerFor(TextInput& input) {
  if (DomTextInputPeer* peer = existingPeerFor(input)) return *peer;
  const std::int32_t id = nextId_++;
  const bool multiline = dynamic_cast<const TextView*>(&input) != nullptr;
  auto& mirrored = peers_[id];
  mirrored.input = &input;
  mirrored.peer = std::make_unique<DomTextInputPeer>(id, input, multiline);
  return *mirrored.peer;
}

DomTextInputPeer* WebDevice::existingPeerFor(const TextInput& input) {
  for (auto& [id, mirrored] : peers_) {
    if (mirrored.input == &input) return mirrored.peer.get();
  }
  return nullptr;
}

TextInput* WebDevice::inputFor(std::int32_t id) {
  const auto found = peers_.find(id);
  if (found == peers_.end()) return nullptr;
  if (!liesInTree(*window_, found->second.input)) {
    peers_.erase(found);
    return nullptr;
  }
  return found->second.input;
}

}  // namespace platform::web
