/* The smallest engine of the browser tests, compiled as C to WebAssembly and linked with libnkb.a
 * as a game would: it hands the bridge its callbacks and reports each one to the page
 * (Module.onEngineCallback(name, arguments)), which drives the bridge through the exported nkb_*
 * functions. */
#include <emscripten/emscripten.h>
#include <stdbool.h>
#include <stdint.h>

#include "nkb/nkb.h"

/* Every callback reaches the page as its name and an object of its arguments. A text argument is
 * copied out, then released as the engine must. */
EM_JS(void, heard, (const char* name, const char* text, double a, double b, double c, double d), {
  const args = {};
  const callback = UTF8ToString(name);
  if (text) args.text = UTF8ToString(text);
  args.values = [ a, b, c, d ];
  Module.onEngineCallback(callback, args);
});

static void textEditUpdate(char* text, int32_t start, int32_t end) {
  heard("onTextEditUpdate", text, start, end, 0, 0);
  nkb_freeString(text);
}
static void autofillUpdate(char* text, int32_t autofillType) {
  heard("onAutofillUpdate", text, autofillType, 0, 0, 0);
  nkb_freeString(text);
}
static void keyboardShow(void) {
  heard("onKeyboardShow", 0, 0, 0, 0, 0);
}
static void keyboardHide(void) {
  heard("onKeyboardHide", 0, 0, 0, 0, 0);
}
static void keyboardDone(void) {
  heard("onKeyboardDone", 0, 0, 0, 0, 0);
}
static void keyboardNext(void) {
  heard("onKeyboardNext", 0, 0, 0, 0, 0);
}
static void keyboardCancel(void) {
  heard("onKeyboardCancel", 0, 0, 0, 0, 0);
}
static void keyboardDelete(int32_t code) {
  heard("onKeyboardDelete", 0, code, 0, 0, 0);
}
static void keyboardHeightChanged(uint64_t pixels) {
  heard("onKeyboardHeightChanged", 0, (double)pixels, 0, 0, 0);
}
static void hardwareKeyboardChanged(bool connected) {
  heard("onHardwareKeyboardChanged", 0, connected, 0, 0, 0);
}
static void compositionUpdate(const char* text, int32_t start, int32_t end,
                              int32_t compositionStart, int32_t compositionEnd) {
  heard("onCompositionUpdate", text, start, end, compositionStart, compositionEnd);
  nkb_freeString((char*)text);
}
static void editRefused(int32_t reason) {
  heard("onEditRefused", 0, reason, 0, 0, 0);
}
static void selectionChanged(int32_t start, int32_t end) {
  heard("onSelectionChanged", 0, start, end, 0, 0);
}

/* Creates the bridge with every callback and starts its pump and hardware-keyboard poll. */
EMSCRIPTEN_KEEPALIVE void test_engine_start(void) {
  nkb_initialize(textEditUpdate, autofillUpdate, keyboardShow, keyboardHide, keyboardDone,
                 keyboardNext, keyboardCancel, keyboardDelete, keyboardHeightChanged,
                 hardwareKeyboardChanged);
  const nkb_ExtendedCallbacks extended = {.size = sizeof extended,
                                          .onCompositionUpdate = compositionUpdate,
                                          .onEditRefused = editRefused,
                                          .onSelectionChanged = selectionChanged};
  nkb_setExtendedCallbacks(&extended);
  nkb_enableUpdates();
  nkb_enableHardwareKeyboardUpdates();
}
