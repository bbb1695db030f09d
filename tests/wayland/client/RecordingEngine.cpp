/*
 * Plays the engine towards the bridge by turning each callback into one JSON line. Every handler
 * passes its name and arguments to a common helper, which merges them and prints. Texts go through
 * take(), which copies them before giving the memory back. The basic set is registered at
 * initialisation, the extended set when it is asked for.
 */
#include "RecordingEngine.h"

#include <nkb/nkb.h>

#include <string>

#include "Output.h"

namespace {

// Takes a text the bridge handed over: copied, then released.
std::string take(char* text) {
  // A null text is printed as empty. The copy has to come first, because the pointer is dead after
  // the release.
  std::string copy = text ? text : "";
  nkb_freeString(text);
  return copy;
}

void callback(const char* name, nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json line = {{"callback", name}};
  // The fields are merged beside the name into one flat object; a callback without arguments
  // prints its name alone.
  line.update(fields);
  emit(line);
}

void onTextEditUpdate(char* text, int32_t start, int32_t end) {
  callback("onTextEditUpdate",
           {{"text", take(text)}, {"selectionStart", start}, {"selectionEnd", end}});
}
void onAutofillUpdate(char* text, int32_t autofillType) {
  callback("onAutofillUpdate", {{"text", take(text)}, {"autofillType", autofillType}});
}
void onKeyboardShow() {
  callback("onKeyboardShow");
}
void onKeyboardHide() {
  callback("onKeyboardHide");
}
void onKeyboardDone() {
  callback("onKeyboardDone");
}
void onKeyboardNext() {
  callback("onKeyboardNext");
}
void onKeyboardCancel() {
  callback("onKeyboardCancel");
}
void onKeyboardDelete(int32_t specialKeyCode) {
  callback("onKeyboardDelete", {{"specialKeyCode", specialKeyCode}});
}
void onKeyboardHeightChanged(uint64_t height) {
  callback("onKeyboardHeightChanged", {{"height", height}});
}
void onHardwareKeyboardChanged(bool connected) {
  callback("onHardwareKeyboardChanged", {{"connected", connected}});
}

void onCompositionUpdate(const char* text, int32_t start, int32_t end, int32_t compositionStart,
                         int32_t compositionEnd) {
  // The parameter is const, but this text is handed over like the others and must be released,
  // hence the cast.
  callback("onCompositionUpdate", {{"text", take(const_cast<char*>(text))},
                                   {"selectionStart", start},
                                   {"selectionEnd", end},
                                   {"compositionStart", compositionStart},
                                   {"compositionEnd", compositionEnd}});
}
void onEditRefused(int32_t reason) {
  callback("onEditRefused", {{"reason", reason}});
}
void onSelectionChanged(int32_t start, int32_t end) {
  callback("onSelectionChanged", {{"selectionStart", start}, {"selectionEnd", end}});
}

}  // namespace

void initializeRecordingEngine() {
  // Arguments are matched by position, and the five from onKeyboardShow to onKeyboardCancel share
  // one signature, so swapping two would still compile.
  nkb_initialize(onTextEditUpdate, onAutofillUpdate, onKeyboardShow, onKeyboardHide, onKeyboardDone,
                 onKeyboardNext, onKeyboardCancel, onKeyboardDelete, onKeyboardHeightChanged,
                 onHardwareKeyboardChanged);
}

void enableExtendedCallbacks() {
  // Value initialisation leaves any member not set below null, and size records the structure as
  // this client was compiled.
  nkb_ExtendedCallbacks callbacks{};
  callbacks.size = sizeof callbacks;
  callbacks.onCompositionUpdate = onCompositionUpdate;
  callbacks.onEditRefused = onEditRefused;
  callbacks.onSelectionChanged = onSelectionChanged;
  nkb_setExtendedCallbacks(&callbacks);
}
