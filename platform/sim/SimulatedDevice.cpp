/*
 * Builds a simulated device, installs its parts in the current Environment and turns a test's user
 * actions into calls on the toolkit's text inputs. Most actions ask the soft keyboard for the
 * focused input each time, so nothing here caches the focus; autofill searches the key window
 * instead. Focus changes travel the other way, from the toolkit through the KeyboardHost overrides
 * to the same keyboard. Call reset first, since time, logs and focus all live in the Environment
 * that it fills.
 */
#include "platform/sim/SimulatedDevice.h"

#include <string>
#include <utility>

#include "platform/CharacterBoundaries.h"
#include "platform/Clock.h"
#include "platform/DeviceTable.h"
#include "platform/Environment.h"
#include "platform/TextInput.h"
#include "platform/View.h"
#include "platform/fontconfig/FontconfigEmojiCoverage.h"

namespace platform::sim {
namespace {

// The first text input with `contentType` in `view`'s tree, depth first in subview order.
TextInput* findByContentType(View& view, std::string_view contentType) {
  // An input with another content type does not end the search: its own subviews are still
  // visited.
  if (auto* input = dynamic_cast<TextInput*>(&view)) {
    if (input->textContentType() == contentType) return input;
  }
  for (const auto& subview : view.subviews()) {
    if (TextInput* found = findByContentType(*subview, contentType)) return found;
  }
  return nullptr;
}

// Counts UTF-16 units, not characters: "a" followed by an emoji outside the BMP gives {0, 3}.
Range wholeText(const TextInput& input) {
  return {0, static_cast<std::int64_t>(input.text().size())};
}

}  // namespace

// The device that a new one copies: it fills the toolkit's device table once, here, and drives
// the user's actions below. Without a real event loop, it leaves the due-time observer out and
// advances its manual clock itself.
std::shared_ptr<SimulatedDevice> SimulatedDevice::reset(const DeviceProfile& profile) {
  // Built before the installation, because the window, keyboard, store and facility handed over
  // below are the device's own members, shared with the Environment.
  auto device = std::make_shared<SimulatedDevice>(Passkey{}, profile);
  installDevice({
      .clock = std::make_shared<ManualClock>(0.0),
      .screen = Screen{{0, 0, profile.screenWidth, profile.screenHeight},
                       profile.scale,
                       profile.nativeScale},
      .userInterfaceIdiom = profile.idiom,
      .keyWindow = device->window_,
      .keyboardHost = device,
      .credentialStore = device->credentials_,
      .hardwareKeyboardFacility = device->hardwareKeyboardFacility_,
      .emojiCoverage = std::make_shared<fontconfig::FontconfigEmojiCoverage>(),
      .screenReader = device->screenReader_,
      // Grapheme boundaries: the toolkit's own, ICU's break iterator.
      .textBoundaries = nullptr,
  });
  Environment& environment = Environment::current();
  // Capture starts before the take, whose result is dropped, so the first takeLogLines returns
  // only what was logged after the reset.
  environment.log().setCapturing(true);
  environment.log().takeLines();
  return device;
}

std::shared_ptr<SimulatedDevice> SimulatedDevice::current() {
  // The cast also gives null when the keyboard host is of another class.
  return std::dynamic_pointer_cast<SimulatedDevice>(Environment::current().keyboardHost());
}

// Members initialise in the header's order: profile_ comes first because the window and keyboard
// read it after the parameter was moved from, and keyboard_ precedes the facility that observes it
// weakly.
SimulatedDevice::SimulatedDevice(Passkey, DeviceProfile profile)
    : profile_(std::move(profile)),
      window_(std::make_shared<Window>(Rect{0, 0, profile_.screenWidth, profile_.screenHeight})),
      keyboard_(std::make_shared<SoftKeyboard>(profile_)),
      credentials_(std::make_shared<InMemoryCredentialStore>()),
      hardwareKeyboardFacility_(std::make_shared<HardwareKeyboardFacility>(keyboard_)),
      screenReader_(std::make_shared<AnnouncementRecorder>()) {}

void SimulatedDevice::advance(double seconds) {
  Environment::current().mainQueue().advance(seconds);
}

double SimulatedDevice::now() const {
  return Environment::current().uptime();
}

// --- The user's actions -------------------------------------------------------------------------

bool SimulatedDevice::type(const std::u16string& text) {
  // Empty text answers false even with a focused input.
  if (!focusedInput() || text.empty()) return false;
  // A letter with a combining accent is one press, though it is two UTF-16 units.
  for (const std::u16string& character : userPerceivedCharacters(text)) {
    // A delegate may move the focus while it answers; the next press goes where it went.
    TextInput* input = focusedInput();
    // The remaining characters are lost, yet the answer stays true: with "ab" and a focus dropped
    // after "a", "b" goes nowhere.
    if (!input) break;
    input->insertText(character);
  }
  return true;
}

bool SimulatedDevice::paste(const std::u16string& text) {
  TextInput* input = focusedInput();
  if (!input || text.empty()) return false;
  input->insertText(text);
  return true;
}

bool SimulatedDevice::pressReturn() {
  TextInput* input = focusedInput();
  if (!input) return false;
  input->insertText(u"\n");
  return true;
}

bool SimulatedDevice::pressDelete() {
  TextInput* input = focusedInput();
  if (!input) return false;
  input->deleteBackward();
  return true;
}

bool SimulatedDevice::select(std::int32_t start, std::int32_t end) {
  TextInput* input = focusedInput();
  if (!input) return false;
  input->userSelect(start, end);
  return true;
}

bool SimulatedDevice::setMarkedText(const std::u16string& text, std::int32_t selectedStart,
                                    std::int32_t selectedEnd) {
  TextInput* input = focusedInput();
  if (!input) return false;
  // Turns the end into a length, so 1 to 3 becomes {1, 2}; widening first keeps the subtraction
  // from overflowing 32 bits.
  input->setMarkedText(text,
                       {selectedStart, static_cast<std::int64_t>(selectedEnd) - selectedStart});
  return true;
}

bool SimulatedDevice::unmarkText() {
  TextInput* input = focusedInput();
  if (!input) return false;
  input->unmarkText();
  return true;
}

bool SimulatedDevice::commitMarkedText(const std::u16string& text) {
  TextInput* input = focusedInput();
  if (!input) return false;
  input->commitMarkedText(text);
  return true;
}

bool SimulatedDevice::dismissKeyboard() {
  TextInput* input = focusedInput();
  if (!input) return false;
  // Resigning alone would let the keyboard wait for the end of the main-queue turn; the dismissal
  // after it makes it leave at once.
  input->resignFirstResponder();
  keyboard_->dismiss();
  return true;
}

bool SimulatedDevice::autofill(std::string_view contentType, const std::u16string& text) {
  // Asks the application rather than using window_, so it follows whichever window is key; with
  // none, the answer is false.
  auto window = Environment::current().application().keyWindow();
  TextInput* input = window ? findByContentType(*window, contentType) : nullptr;
  if (!input) return false;
  input->userReplace(wholeText(*input), text);
  return true;
}

void SimulatedDevice::setHardwareKeyboard(bool attached) {
  keyboard_->setHardwareKeyboardAttached(attached);
}

void SimulatedDevice::setHardwareKeyboardFailure(HardwareKeyboardFailure failure) {
  // Set before the installation, which reads the failure to decide whether to register the class
  // or take it out.
  hardwareKeyboardFacility_->setFailure(failure);
  installHardwareKeyboardFacility(hardwareKeyboardFacility_);
}

std::vector<std::string> SimulatedDevice::takeLogLines() {
  return Environment::current().log().takeLines();
}

void SimulatedDevice::firstResponderChanged(TextInput* resigned, TextInput* became) {
  // The Environment knows only the device as keyboard host, so without this forwarding the
  // keyboard would not learn of focus changes.
  keyboard_->firstResponderChanged(resigned, became);
}

void SimulatedDevice::inputViewsReloaded(TextInput& input) {
  keyboard_->inputViewsReloaded(input);
}

}  // namespace platform::sim
