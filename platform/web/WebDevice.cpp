#include "platform/web/WebDevice.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/DeviceTable.h"
#include "platform/Environment.h"
#include "platform/HardwareKeyboardMonitor.h"
#include "platform/TextInput.h"
#include "platform/TextView.h"
#include "platform/web/BrowserJsonReader.h"
#include "platform/web/BrowserTextBoundaries.h"
#include "platform/web/LiveRegionScreenReader.h"
#include "platform/web/PageFunctions.h"
#include "platform/web/PerformanceClock.h"

namespace platform::web {
namespace {

TextRange ordered(std::int32_t a, std::int32_t b) {
  return {{std::min(a, b)}, {std::max(a, b)}};
}

}  // namespace

std::shared_ptr<WebDevice> WebDevice::install() {
  const double scale = nkb_web_screen_scale();
  const Screen screen{{0, 0, nkb_web_screen_width(), nkb_web_screen_height()}, scale, scale};
  auto device = std::make_shared<WebDevice>(Passkey{}, screen.bounds);
  installDevice({
      .clock = std::make_shared<PerformanceClock>(),
      .screen = screen,
      .keyWindow = device->window_,
      .keyboardHost = device,
      // The page's one timer follows the main queue's earliest due time; it calls timerFired.
      .dueTimeObserver =
          [](std::optional<double> earliest) { nkb_web_arm_timer(earliest.value_or(-1.0)); },
      .credentialStore = device->credentials_,
      .hardwareKeyboardFacility = device->hardwareKeyboard_,
      // No emoji coverage: a page cannot ask which emoji its fonts draw in colour, so the toolkit
      // answers from its generated Unicode table.
      .emojiCoverage = nullptr,
      // The visitor's screen reader reads the page; announcements go to its live region.
      .screenReader = std::make_shared<LiveRegionScreenReader>(),
      // No ICU in a page: the browser's segmenter finds the characters.
      .textBoundaries = std::make_shared<BrowserTextBoundaries>(),
      // No nlohmann/json in a page: the page's JSON.parse reads the texts, to the same rules.
      .jsonReader = std::make_shared<BrowserJsonReader>(),
  });
  return device;
}

std::shared_ptr<WebDevice> WebDevice::current() {
  return std::dynamic_pointer_cast<WebDevice>(Environment::current().keyboardHost());
}

WebDevice::WebDevice(Passkey, Rect screenBounds)
    : window_(std::make_shared<Window>(screenBounds)),
      credentials_(std::make_shared<BrowserCredentialStore>()),
      hardwareKeyboard_(std::make_shared<SettableHardwareKeyboard>()) {}

// --- The user's actions -------------------------------------------------------------------------

template <typename Action>
bool WebDevice::withInput(std::int32_t id, Reach reach, Action action) {
  const std::shared_ptr<DomTextInputPeer> peer = peerWithId(id);
  if (!peer || !peer->input()) return false;
  TextInput& input = *peer->input();
  const bool autofilled =
      reach == Reach::EditedOrAutofilledInput && input.textContentType().has_value();
  if (!input.isFirstResponder() && !autofilled) return false;
  action(input, *peer);
  return true;
}

bool WebDevice::userReplace(std::int32_t id, std::int32_t start, std::int32_t end,
                            const std::u16string& text) {
  bool replaced = false;
  // The page shows the edit as the toolkit made it (or, refused, the text as it was), and then
  // whatever code changed in answer: the peer sent that.
  withInput(id, Reach::EditedOrAutofilledInput, [&](TextInput& input, DomTextInputPeer&) {
    const TextRange range = ordered(start, end);
    replaced = input.userReplace({range.start.offset, range.end.offset - range.start.offset}, text);
  });
  return replaced;
}

bool WebDevice::setMarkedText(std::int32_t id, const std::u16string& text, std::int32_t start,
                              std::int32_t end) {
  bool marked = false;
  withInput(id, Reach::EditedInput, [&](TextInput& input, DomTextInputPeer&) {
    const TextRange selected = ordered(start, end);
    marked = input.setMarkedText(
        text, {selected.start.offset, selected.end.offset - selected.start.offset});
  });
  return marked;
}

bool WebDevice::commitMarkedText(std::int32_t id) {
  return withInput(id, Reach::EditedInput, [](TextInput& input, DomTextInputPeer& peer) {
    input.unmarkText();
    if (peer.input()) peer.showChanges(input);
  });
}

bool WebDevice::commitText(std::int32_t id, const std::u16string& text) {
  bool committed = false;
  withInput(id, Reach::EditedInput, [&](TextInput& input, DomTextInputPeer& peer) {
    committed = input.commitMarkedText(text);
    if (peer.input()) peer.showChanges(input);
  });
  return committed;
}

bool WebDevice::pressReturn(std::int32_t id) {
  return withInput(id, Reach::EditedInput, [](TextInput& input, DomTextInputPeer& peer) {
    input.insertText(u"\n");
    if (peer.input()) peer.showChanges(input);
  });
}

bool WebDevice::pressDelete(std::int32_t id) {
  return withInput(id, Reach::EditedInput, [](TextInput& input, DomTextInputPeer& peer) {
    input.deleteBackward();
    if (peer.input()) peer.showChanges(input);
  });
}

bool WebDevice::userSelect(std::int32_t id, std::int32_t start, std::int32_t end) {
  return withInput(id, Reach::EditedInput,
                   [&](TextInput& input, DomTextInputPeer&) { input.userSelect(start, end); });
}

bool WebDevice::userDismiss(std::int32_t id) {
  return withInput(id, Reach::EditedInput,
                   [](TextInput& input, DomTextInputPeer&) { input.resignFirstResponder(); });
}

const TextInput* WebDevice::inputWithId(std::int32_t id) {
  const std::shared_ptr<DomTextInputPeer> peer = peerWithId(id);
  return peer ? peer->input() : nullptr;
}

// --- The page's reports -------------------------------------------------------------------------

void WebDevice::keyboardHeightChanged(double height) {
  keyboard_.heightChanged(height);
}

void WebDevice::hardwareKeyboardChanged(bool attached) {
  hardwareKeyboard_->setAttached(attached);
  // The page learns of it from a key press or the soft keyboard, as it happens.
  Environment::current().notificationCenter().post(
      {.name = std::string(kHardwareKeyboardDidChangeNotification)});
}

void WebDevice::timerFired() {
  Environment::current().mainQueue().runDue();
}

void WebDevice::credentialRequestEnded(std::int32_t request, std::optional<std::string> error) {
  credentials_->requestEnded(request, std::move(error));
}

// --- Peers --------------------------------------------------------------------------------------

void WebDevice::textInputDidMoveToWindow(TextInput& input) {
  if (!input.window()) {
    if (auto* peer = dynamic_cast<DomTextInputPeer*>(input.peer().get())) peer->inputLeft();
    input.setPeer(nullptr);  // removes the element, unless an action on the input is under way
    return;
  }
  if (input.peer()) return;
  const std::int32_t id = nextId_++;
  const bool multiline = dynamic_cast<const TextView*>(&input) != nullptr;
  auto peer = std::make_shared<DomTextInputPeer>(id, input, multiline);
  peers_[id] = peer;
  input.setPeer(std::move(peer));
}

std::shared_ptr<DomTextInputPeer> WebDevice::peerWithId(std::int32_t id) {
  const auto found = peers_.find(id);
  if (found == peers_.end()) return nullptr;
  // The input owns its peer and holds it only while it is in a window.
  std::shared_ptr<DomTextInputPeer> peer = found->second.lock();
  if (!peer) peers_.erase(found);
  return peer;
}

}  // namespace platform::web
