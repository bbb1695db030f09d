// The engine-facing C functions: each converts its arguments and hands them to the bridge.
#include <cstdlib>
#include <optional>
#include <string>

#include "capi/core/AbiGuard.h"
#include "capi/core/CurrentBridge.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/engine/ExtendedCallbacks.h"
#include "keyboard/engine/UnityStringExchange.h"
#include "nkb/nkb.h"
#include "platform/Environment.h"

using nkb::abi::currentBridge;
using nkb::abi::guarded;

namespace {

// Runs `command` on the engine's bridge; without one (before nkb_initialize) nothing happens.
template <class Command>
void withBridge(const char* function, Command&& command) {
  // The lookup and the command both run inside the guard, so a failure while converting arguments
  // is also logged and ends there; the engine gets no result that tells of it. The local shared
  // pointer keeps the bridge alive until the command returns, even if a callback replaces the
  // singleton meanwhile.
  guarded(function, [&] {
    if (auto bridge = currentBridge()) command(*bridge);
  });
}

}  // namespace

extern "C" {

void nkb_initialize(
    nkb_TextEditUpdateCallback onTextEditUpdate, nkb_AutofillUpdateCallback onAutofillUpdate,
    nkb_KeyboardShowCallback onKeyboardShow, nkb_KeyboardHideCallback onKeyboardHide,
    nkb_KeyboardDoneCallback onKeyboardDone, nkb_KeyboardNextCallback onKeyboardNext,
    nkb_KeyboardCancelCallback onKeyboardCancel, nkb_SpecialKeyPressedCallback onKeyboardDelete,
    nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged,
    nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged) {
  // Uses the guard directly, because withBridge would do nothing on the first call, when no bridge
  // exists yet.
  guarded("nkb_initialize", [&] {
    // The extended callbacks outlive the bridge they were given to.
    ExtendedCallbacks kept;
    // Has to be read before initialize replaces the singleton. After forgetBridge the lookup
    // answers null, so a fresh process starts without the extended callbacks of the ended one.
    if (auto previous = currentBridge()) kept = previous->extendedCallbacks();
    NKBNativeKeyboard::initialize({onTextEditUpdate, onAutofillUpdate, onKeyboardShow,
                                   onKeyboardHide, onKeyboardDone, onKeyboardNext, onKeyboardCancel,
                                   onKeyboardDelete, onKeyboardHeightChanged,
                                   onHardwareKeyboardChanged});
    // The values are positional and must follow the field order of nkb_ExtendedCallbacks. A
    // callback added to that struct has to be added here too, or the next nkb_initialize would
    // drop it.
    const nkb_ExtendedCallbacks callbacks{sizeof(nkb_ExtendedCallbacks), kept.compositionUpdate(),
                                          kept.editRefused(), kept.selectionChanged(),
                                          kept.textEditDelta()};
    NKBNativeKeyboard::getInstance()->setExtendedCallbacks(&callbacks);
  });
}

bool nkb_hasInstance(void) {
  // A bridge left over from an ended process counts as none, so this is false again after a device
  // reset until the next nkb_initialize.
  return guarded("nkb_hasInstance", false, [] { return currentBridge() != nullptr; });
}

void nkb_showKeyboard(const char* text, int32_t selectionStartPosition,
                      int32_t selectionEndPosition, const char* configurationJSON) {
  withBridge("nkb_showKeyboard", [&](NKBNativeKeyboard& bridge) {
    // Parsed from the engine's UTF-8 as it comes. A null configuration stays absent: the show
    // goes ahead with every setting at its default.
    std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration;
    // If reading the configuration throws, the command ends before showKeyboard: no show is
    // requested, and the log names only the exception's type.
    if (configurationJSON) {
      configuration = NKBNativeKeyboardConfiguration::fromJSONText(
          configurationJSON, platform::Environment::current().jsonReader());
    }
    bridge.showKeyboard(nkb::fromUnityString(text), selectionStartPosition, selectionEndPosition,
                        std::move(configuration));
  });
}

void nkb_hideKeyboard(void) {
  withBridge("nkb_hideKeyboard", [](NKBNativeKeyboard& bridge) { bridge.hideKeyboard(); });
}

void nkb_updateTextEdit(const char* text, int32_t selectionStartPosition,
                        int32_t selectionEndPosition) {
  withBridge("nkb_updateTextEdit", [&](NKBNativeKeyboard& bridge) {
    bridge.updateTextEdit(nkb::fromUnityString(text), selectionStartPosition, selectionEndPosition);
  });
}

void nkb_requestTextEditUpdate(void) {
  withBridge("nkb_requestTextEditUpdate",
             [](NKBNativeKeyboard& bridge) { bridge.requestTextEditUpdate(); });
}

void nkb_restoreKeyboard(void) {
  withBridge("nkb_restoreKeyboard", [](NKBNativeKeyboard& bridge) { bridge.restoreKeyboard(); });
}

// Has to follow nkb_initialize: without a bridge the call is dropped, not remembered for a later
// one.
void nkb_enableUpdates(void) {
  withBridge("nkb_enableUpdates", [](NKBNativeKeyboard& bridge) { bridge.enableUpdates(); });
}

// While updates are off, a device's runUpdatePassNow does nothing either, even with requests
// queued.
void nkb_disableUpdates(void) {
  withBridge("nkb_disableUpdates", [](NKBNativeKeyboard& bridge) { bridge.disableUpdates(); });
}

void nkb_enableHardwareKeyboardUpdates(void) {
  withBridge("nkb_enableHardwareKeyboardUpdates",
             [](NKBNativeKeyboard& bridge) { bridge.enableHardwareKeyboardUpdates(); });
}

void nkb_disableHardwareKeyboardUpdates(void) {
  withBridge("nkb_disableHardwareKeyboardUpdates",
             [](NKBNativeKeyboard& bridge) { bridge.disableHardwareKeyboardUpdates(); });
}

void nkb_saveCredentials(const char* domain) {
  withBridge("nkb_saveCredentials", [&](NKBNativeKeyboard& bridge) {
    bridge.saveCredentials(nkb::fromUnityString(domain));
  });
}

void nkb_setTextFieldRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  withBridge("nkb_setTextFieldRect", [&](NKBNativeKeyboard& bridge) {
    std::optional<platform::Rect> rect;
    // A zero or negative size stands for no rectangle: (10, 20, 300, 40) is passed on as that
    // rectangle, (10, 20, 0, 40) as an empty optional. The position isn't checked, so negative
    // coordinates go through.
    if (width > 0 && height > 0)
      rect = platform::Rect{double(x), double(y), double(width), double(height)};
    bridge.setTextFieldRect(rect);
  });
}

void nkb_announce(const char* message) {
  withBridge("nkb_announce",
             [&](NKBNativeKeyboard& bridge) { bridge.announce(nkb::fromUnityString(message)); });
}

// Needs a bridge, so a call before the first nkb_initialize is lost. Callbacks set after it are
// carried over by later calls of nkb_initialize, until a device reset.
void nkb_setExtendedCallbacks(const nkb_ExtendedCallbacks* callbacks) {
  withBridge("nkb_setExtendedCallbacks",
             [&](NKBNativeKeyboard& bridge) { bridge.setExtendedCallbacks(callbacks); });
}

// Releases texts that were allocated with malloc, such as those from copyOut, so the allocator on
// both sides must stay the same. Each buffer may be released once; null does nothing. No bridge is
// needed, so texts can still be released after a reset.
void nkb_freeString(char* buffer) {
  std::free(buffer);
}

}  // extern "C"
