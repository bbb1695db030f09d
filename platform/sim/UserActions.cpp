// The user's actions on the simulated device.

#include <string>

#include "platform/Environment.h"
#include "platform/TextBoundaries.h"
#include "platform/TextInput.h"
#include "platform/View.h"
#include "platform/sim/SimulatedDevice.h"

namespace platform::sim {
namespace {

// The first text input with `contentType` in `view`'s tree, depth first in subview order.
TextInput* findByContentType(View& view, std::string_view contentType) {
  if (auto* input = dynamic_cast<TextInput*>(&view)) {
    // An input with another content type does not end the search; its own subviews are still
    // visited.
    if (input->textContentType() == contentType) return input;
  }
  for (const auto& subview : view.subviews()) {
    if (TextInput* found = findByContentType(*subview, contentType)) return found;
  }
  return nullptr;
}

// The second member of the range is a length, not an end offset.
Range wholeText(const TextInput& input) {
  return {0, static_cast<std::int64_t>(input.text().size())};
}

}  // namespace

bool SimulatedDevice::type(const std::u16string& text) {
  // Empty text is no key press, so it answers false even with a focused input.
  if (!focusedInput() || text.empty()) return false;
  for (const std::u16string& character : userPerceivedCharacters(text)) {
    // A delegate may move the focus while it answers; the next press goes where it went.
    TextInput* input = focusedInput();
    // If the focus is lost midway, the remaining characters are dropped and the answer is still
    // true.
    if (!input) break;
    input->insertText(character);
  }
  return true;
}

bool SimulatedDevice::paste(const std::u16string& text) {
  TextInput* input = focusedInput();
  if (!input || text.empty()) return false;
  // A single call, unlike type(), so a text of ten characters is one edit and not ten.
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
  // Turns start and end into start and length: 2 and 5 become {2, 3}. Widening first keeps the
  // subtraction from overflowing 32 bits.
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

bool SimulatedDevice::dismissKeyboard() {
  TextInput* input = focusedInput();
  if (!input) return false;
  // Resigning comes first because dismiss() does nothing while an input has the focus. An input
  // that stays first responder therefore keeps its keyboard, and the answer is still true.
  input->resignFirstResponder();
  keyboard_->dismiss();
  return true;
}

bool SimulatedDevice::autofill(std::string_view contentType, const std::u16string& text) {
  auto window = Environment::current().application().keyWindow();
  TextInput* input = window ? findByContentType(*window, contentType) : nullptr;
  if (!input) return false;
  // userReplace takes an explicit range, so the old text goes whatever the selection is;
  // insertText would work at the selection.
  input->userReplace(wholeText(*input), text);
  return true;
}

void SimulatedDevice::setHardwareKeyboard(bool attached) {
  // Repeating the current state has no effect; the keyboard compares it with its own flag first.
  keyboard_->setHardwareKeyboardAttached(attached);
}

}  // namespace platform::sim
