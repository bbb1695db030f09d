/* The package's program: the bridge's C interface for the package's JavaScript (src/). Each
 * callback hands its arguments to the page (nkb_module_library.js), which raises the bridge
 * object's event; texts are released here once the page has copied them. */
#include <emscripten/emscripten.h>
#include <stdbool.h>
#include <stdint.h>

#include "nkb/nkb.h"

/* The page's side (nkb_module_library.js). Kinds are the event names of the package. */
extern void nkb_module_text_event(const char* kind, const char* text, int32_t a, int32_t b,
                                  int32_t c, int32_t d);
extern void nkb_module_event(const char* kind, double value);
extern void nkb_module_delta_event(int32_t start, int32_t end, const char* replacement,
                                   int32_t selectionStart, int32_t selectionEnd);
extern void nkb_module_remove_device(void);

static void onTextEdit(char* text, int32_t selectionStart, int32_t selectionEnd) {
  nkb_module_text_event("textedit", text, selectionStart, selectionEnd, 0, 0);
  nkb_freeString(text);
}

static void onAutofill(char* text, int32_t autofillType) {
  nkb_module_text_event("autofill", text, autofillType, 0, 0, 0);
  nkb_freeString(text);
}

static void onShow(void) {
  nkb_module_event("show", 0);
}
static void onHide(void) {
  nkb_module_event("hide", 0);
}
static void onDone(void) {
  nkb_module_event("done", 0);
}
static void onNext(void) {
  nkb_module_event("next", 0);
}
static void onCancel(void) {
  nkb_module_event("cancel", 0);
}
static void onDelete(int32_t specialKeyCode) {
  nkb_module_event("delete", specialKeyCode);
}
static void onHeight(uint64_t pixels) {
  nkb_module_event("height", (double)pixels);
}
static void onHardwareKeyboard(bool connected) {
  nkb_module_event("hardwarekeyboard", connected ? 1 : 0);
}

static void onComposition(const char* text, int32_t selectionStart, int32_t selectionEnd,
                          int32_t compositionStart, int32_t compositionEnd) {
  nkb_module_text_event("composition", text, selectionStart, selectionEnd, compositionStart,
                        compositionEnd);
  nkb_freeString((char*)text);
}

static void onRefused(int32_t reason) {
  nkb_module_event("refused", reason);
}

static void onSelection(int32_t selectionStart, int32_t selectionEnd) {
  nkb_module_text_event("selection", 0, selectionStart, selectionEnd, 0, 0);
}

static void onDelta(int32_t start, int32_t end, const char* replacement, int32_t selectionStart,
                    int32_t selectionEnd) {
  nkb_module_delta_event(start, end, replacement, selectionStart, selectionEnd);
  nkb_freeString((char*)replacement);
}

/* Creates the bridge (replacing the page's earlier one) and starts its pump and its
 * hardware-keyboard poll; with `deltas`, edits come as deltas instead of whole texts. */
EMSCRIPTEN_KEEPALIVE void nkb_module_start(int32_t deltas) {
  nkb_initialize(onTextEdit, onAutofill, onShow, onHide, onDone, onNext, onCancel, onDelete,
                 onHeight, onHardwareKeyboard);
  const nkb_ExtendedCallbacks extended = {
      .size = sizeof(nkb_ExtendedCallbacks),
      .onCompositionUpdate = onComposition,
      .onEditRefused = onRefused,
      .onSelectionChanged = onSelection,
      .onTextEditDelta = deltas ? onDelta : 0,
  };
  nkb_setExtendedCallbacks(&extended);
  nkb_enableUpdates();
  nkb_enableHardwareKeyboardUpdates();
}

/* Stops the bridge and takes the device off the page. */
EMSCRIPTEN_KEEPALIVE void nkb_module_stop(void) {
  nkb_disableUpdates();
  nkb_disableHardwareKeyboardUpdates();
  nkb_module_remove_device();
}
