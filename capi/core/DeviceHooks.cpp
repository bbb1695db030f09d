/*
 * Answers a device's questions about the engine's bridge and passes its few commands on, keeping
 * no state here. The functions that need the bridge look it up through currentBridge() on each
 * call, so a forgotten bridge reads like none at all. A snapshot goes from the bridge to its
 * current view, whose optional parts become JSON null when absent.
 */
#include "capi/core/DeviceHooks.h"

#include <string>

#include "capi/core/AbiText.h"
#include "capi/core/CurrentBridge.h"
#include "keyboard/bridge/KeyboardTraits.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/views/NKBMultilineView.h"
#include "platform/CharacterBoundaries.h"

namespace nkb::abi {
namespace {

// What the screen shows of a secure input: one bullet per character, never the text.
std::string bullets(const std::u16string& text) {
  // Counts user-perceived characters, not UTF-16 units: an emoji stored as a surrogate pair gives
  // one bullet, so selection offsets need not match positions in this string.
  std::string shown;
  for (std::size_t i = 0; i < platform::userPerceivedCharacters(text).size(); ++i) shown += "•";
  return shown;
}

nlohmann::json markedRange(const platform::TextInput& input) {
  const auto marked = input.markedTextRange();
  if (!marked) return nullptr;
  // Two numbers in braces make a JSON array, such as [2,5], while the name and value pairs in
  // fieldRect make an object.
  return {marked->start.offset, marked->end.offset};
}

nlohmann::json fieldRect(const platform::TextInput& input) {
  const auto& rect = input.fieldRect();
  if (!rect) return nullptr;
  return {{"x", rect->x}, {"y", rect->y}, {"width", rect->width}, {"height", rect->height}};
}

nlohmann::json optionalText(const std::optional<std::u16string>& text) {
  if (!text) return nullptr;
  return toUtf8(*text);
}

nlohmann::json viewSnapshot(NKBInputView* view) {
  // The cast gives null for a null view as well as for one that is no text input, so both end as a
  // null "currentView".
  auto* input = dynamic_cast<platform::TextInput*>(view);
  if (input == nullptr) return nullptr;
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
      {"markedRange", markedRange(*input)},
      {"fieldRect", fieldRect(*input)},
      {"label", optionalText(input->accessibilityLabel())},
      {"placeholder", optionalText(input->placeholder())},
  };
}

}  // namespace

nlohmann::json bridgeSnapshot() {
  // Held for the whole snapshot, so that all fields describe the same bridge.
  const auto bridge = currentBridge();
  return {
      {"state", bridge ? nlohmann::json(keyboardStateName(bridge->state())) : nullptr},
      {"keyboardVisible", bridge && bridge->keyboardVisible()},
      {"currentKeyboardHeight", bridge ? bridge->currentKeyboardHeight() : 0},
      {"lastKeyboardHeight", bridge ? bridge->lastKeyboardHeight() : 0},
      {"currentView", bridge ? viewSnapshot(bridge->currentView()) : nullptr},
  };
}

std::optional<std::string_view> contentTypeForAutofillType(std::int64_t autofillType) {
  return nkb::textContentTypeForAutofillType(autofillType);
}

bool requestInProgress() {
  const auto bridge = currentBridge();
  if (!bridge) return false;
  const KeyboardState state = bridge->state();
  return state == KeyboardState::PendingShow || state == KeyboardState::PendingHide ||
         state == KeyboardState::PendingReload;
}

void runUpdatePassNow() {
  const auto bridge = currentBridge();
  // The pass runs inside this call, so its effects come before the caller's gesture handler
  // returns.
  if (bridge && bridge->updatesEnabled() && bridge->hasQueuedRequests()) bridge->update();
}

void forgetBridge() {
  // The singleton is only marked, not destroyed; a bridge made later is a different object and so
  // is found again.
  forgetCurrentBridge();
}

}  // namespace nkb::abi
