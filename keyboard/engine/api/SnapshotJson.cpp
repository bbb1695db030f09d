/*
 * Builds one JSON object describing the simulated device and the keyboard bridge. deviceSnapshot
 * fetches the current device and the current bridge once each, then fills the object from them,
 * passing the device's profile and the bridge's focused view to the helpers. Either of the two may
 * be missing: its keys then stay in the object with null, false or zero, so a reader finds the
 * same top-level keys in both cases.
 */
#include "keyboard/engine/api/SnapshotJson.h"

#include <string>

#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/engine/api/AbiText.h"
#include "keyboard/engine/api/CurrentBridge.h"
#include "keyboard/views/NKBMultilineView.h"
#include "platform/Environment.h"
#include "platform/TextBoundaries.h"
#include "platform/sim/SimulatedDevice.h"

namespace nkb::abi {
namespace {

// What the screen shows of a secure input: one bullet per character, never the text.
std::string bullets(const std::u16string& text) {
  // Counts user-perceived characters, not UTF-16 units, so an emoji stored as a surrogate pair
  // adds one bullet and the result can be shorter than text.size() suggests.
  std::string shown;
  for (std::size_t i = 0; i < platform::userPerceivedCharacters(text).size(); ++i) shown += "•";
  return shown;
}

// Gives JSON null both for a null view and for one that is not a text input, since dynamic_cast
// yields null in either case.
nlohmann::json viewSnapshot(NKBInputView* view) {
  auto* input = dynamic_cast<platform::TextInput*>(view);
  if (input == nullptr) return nullptr;
  // The offsets come from the input's own selection, so for a secure input they need not line up
  // with the bullets shown as its text.
  const auto selection = input->selectedTextRange();
  return {
      {"kind", dynamic_cast<NKBMultilineView*>(view) ? "multiline" : "singleLine"},
      {"autofillType", view->getAutofillType()},
      {"text", input->isSecureTextEntry() ? bullets(input->text()) : toUtf8(input->text())},
      {"selectionStart", selection.start.offset},
      {"selectionEnd", selection.end.offset},
      {"keyboardType", input->keyboardType()},
      {"autocorrectionType", input->autocorrectionType()},
      {"autocapitalizationType", input->autocapitalizationType()},
      {"returnKeyType", input->returnKeyType()},
      {"secureTextEntry", input->isSecureTextEntry()},
      {"firstResponder", input->isFirstResponder()},
  };
}

nlohmann::json profileSnapshot(const platform::sim::DeviceProfile& profile) {
  return {
      {"name", profile.name},
      {"idiom", profile.idiom},
      {"screenWidth", profile.screenWidth},
      {"screenHeight", profile.screenHeight},
      {"scale", profile.scale},
      {"nativeScale", profile.nativeScale},
  };
}

}  // namespace

nlohmann::json deviceSnapshot() {
  const auto device = platform::sim::SimulatedDevice::current();
  // Tested apart from the device below: a device that was just reset has no bridge yet, and
  // currentBridge can return a bridge when there is no device.
  const auto bridge = currentBridge();
  nlohmann::json snapshot = {
      {"uptime", platform::Environment::current().uptime()},
      {"device", device ? profileSnapshot(device->profile()) : nlohmann::json(nullptr)},
      {"state", bridge ? nlohmann::json(keyboardStateName(bridge->state())) : nullptr},
      {"keyboardVisible", bridge && bridge->keyboardVisible()},
      {"currentKeyboardHeight", bridge ? bridge->currentKeyboardHeight() : 0},
      {"lastKeyboardHeight", bridge ? bridge->lastKeyboardHeight() : 0},
      {"softKeyboardShown", device && device->keyboardShown()},
      {"softKeyboardHeight", device ? device->keyboardHeight() : 0.0},
      {"hardwareKeyboard", device && device->keyboard().hardwareKeyboardAttached()},
      {"currentView", bridge ? viewSnapshot(bridge->currentView()) : nullptr},
  };
  return snapshot;
}

}  // namespace nkb::abi
