/* The keystroke benchmark's engine, compiled as C to WebAssembly and linked with libnkb.a: it
 * takes each text as the native benchmark's engine does (touches it and releases it at once),
 * counts and notes the time, so that the page's figure holds the bridge's work and no copy of the
 * text into JavaScript. The page reads them through the exported functions below. */
#include <emscripten/emscripten.h>
#include <stdbool.h>
#include <stdint.h>

#include "nkb/nkb.h"

static int32_t textEditUpdates;
static double lastTextEditUpdateAt = -1;
static int32_t lastCaret = -1;
static int32_t keyboardShows;
static volatile char firstByte;

static void textEditUpdate(char* text, int32_t start, int32_t end) {
  lastTextEditUpdateAt = emscripten_get_now();
  (void)start;
  firstByte = text[0];
  nkb_freeString(text);
  lastCaret = end;
  ++textEditUpdates;
}

static void keyboardShow(void) {
  ++keyboardShows;
}

EMSCRIPTEN_KEEPALIVE void bench_engine_start(void) {
  nkb_initialize(textEditUpdate, 0, keyboardShow, 0, 0, 0, 0, 0, 0, 0);
  nkb_enableUpdates();
}

EMSCRIPTEN_KEEPALIVE int32_t bench_text_edit_updates(void) {
  return textEditUpdates;
}

/* When the latest text reached the engine, on the page's performance.now() clock (ms). */
EMSCRIPTEN_KEEPALIVE double bench_last_text_edit_update_at(void) {
  return lastTextEditUpdateAt;
}

/* The caret of the latest text the engine was handed; -1 before any. */
EMSCRIPTEN_KEEPALIVE int32_t bench_last_caret(void) {
  return lastCaret;
}

EMSCRIPTEN_KEEPALIVE int32_t bench_keyboard_shows(void) {
  return keyboardShows;
}
