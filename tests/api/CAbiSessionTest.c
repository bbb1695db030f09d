/* A short keyboard session driven from C: proves that both headers are C and that the engine's
 * callbacks, text buffers and simulated device work for a C caller. Exits non-zero on failure. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"

static int failures = 0;
static int shows = 0;
static int deletes = 0;
static uint64_t lastHeight = 0;
static char lastText[64] = "";
static int32_t lastStart = -1;
static int32_t lastEnd = -1;

#define CHECK(condition)                                                      \
  do {                                                                        \
    if (!(condition)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                             \
    }                                                                         \
  } while (0)

static void onTextEditUpdate(char* text, int32_t start, int32_t end) {
  CHECK(text != NULL);
  if (text != NULL) {
    snprintf(lastText, sizeof lastText, "%s", text);
  }
  lastStart = start;
  lastEnd = end;
  nkb_freeString(text);
}

static void onAutofillUpdate(char* text, int32_t autofillType) {
  (void)autofillType;
  nkb_freeString(text);
}

static void onKeyboardShow(void) {
  ++shows;
}
static void onKeyboardDelete(int32_t code) {
  CHECK(code == 1);
  ++deletes;
}
static void onKeyboardHeightChanged(uint64_t pixels) {
  lastHeight = pixels;
}

static int compositionUpdates = 0;
static char lastComposition[64] = "";
static int32_t lastCompositionStart = -2;
static int32_t lastCompositionEnd = -2;
static int refusals = 0;
static int32_t lastReason = 0;

static void onCompositionUpdate(const char* text, int32_t start, int32_t end,
                                int32_t compositionStart, int32_t compositionEnd) {
  CHECK(text != NULL);
  if (text != NULL) {
    snprintf(lastComposition, sizeof lastComposition, "%s", text);
  }
  (void)start;
  (void)end;
  lastCompositionStart = compositionStart;
  lastCompositionEnd = compositionEnd;
  ++compositionUpdates;
  nkb_freeString((char*)text); /* the engine owns it, as onTextEditUpdate's */
}

static void onEditRefused(int32_t reason) {
  lastReason = reason;
  ++refusals;
}

/* The extended callbacks: ignored before nkb_initialize, read only as far as `size` reaches, kept
 * by a new nkb_initialize, cleared by NULL. */
static void extendedCallbacks(void) {
  nkb_ExtendedCallbacks callbacks = {.size = sizeof(nkb_ExtendedCallbacks),
                                     .onCompositionUpdate = onCompositionUpdate,
                                     .onEditRefused = onEditRefused};
  CHECK(nkb_sim_reset(NULL));
  nkb_setExtendedCallbacks(&callbacks); /* no bridge yet: ignored */
  nkb_initialize(onTextEditUpdate, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
  nkb_enableUpdates();
  nkb_showKeyboard("", 0, 0, "{\"characterLimit\":2}");
  nkb_sim_advance(1.0);
  nkb_sim_setMarkedText("\xE3\x81\x8B", 1, 1); /* the kana ka */
  CHECK(compositionUpdates == 0);
  CHECK(strcmp(lastText, "\xE3\x81\x8B") == 0); /* relayed as typed all the same */
  nkb_sim_unmarkText();

  /* A caller built against a struct that ended before onEditRefused. */
  callbacks.size = (uint32_t)offsetof(nkb_ExtendedCallbacks, onEditRefused);
  nkb_setExtendedCallbacks(&callbacks);
  nkb_sim_setMarkedText("abc", 3, 3);
  CHECK(compositionUpdates == 1);
  CHECK(strcmp(lastComposition,
               "\xE3\x81\x8B"
               "abc") == 0);
  CHECK(lastCompositionStart == 1 && lastCompositionEnd == 4);
  char* snapshot = nkb_sim_snapshot();
  CHECK(snapshot != NULL && strstr(snapshot, "\"markedRange\":[1,4]") != NULL);
  nkb_freeString(snapshot);
  nkb_sim_unmarkText(); /* cut to the limit: refused, but onEditRefused lies beyond `size` */
  CHECK(strcmp(lastText,
               "\xE3\x81\x8B"
               "a") == 0);
  CHECK(compositionUpdates == 2 && lastCompositionStart == -1 && lastCompositionEnd == -1);
  CHECK(refusals == 0);

  /* A new bridge keeps them; the whole struct reaches onEditRefused. */
  callbacks.size = sizeof callbacks;
  nkb_setExtendedCallbacks(&callbacks);
  nkb_initialize(onTextEditUpdate, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
  nkb_enableUpdates();
  nkb_showKeyboard("ab", 2, 2, "{\"characterLimit\":2}");
  nkb_sim_advance(1.0);
  CHECK(nkb_sim_type("c"));
  CHECK(refusals == 1 && lastReason == NKB_EDIT_REFUSED_CHARACTER_LIMIT);

  nkb_setExtendedCallbacks(NULL);
  CHECK(nkb_sim_type("\xF0\x9F\x98\x80")); /* an emoji, refused without a word */
  nkb_sim_setMarkedText("x", 1, 1);
  CHECK(refusals == 1 && compositionUpdates == 2);
}

int main(void) {
  CHECK(nkb_sim_reset(NULL));
  CHECK(!nkb_hasInstance());

  /* Callbacks the engine does not want may be null. */
  nkb_initialize(onTextEditUpdate, onAutofillUpdate, onKeyboardShow, NULL, NULL, NULL, NULL,
                 onKeyboardDelete, onKeyboardHeightChanged, NULL);
  CHECK(nkb_hasInstance());
  nkb_enableUpdates();

  nkb_showKeyboard("12", 2, 2, "{\"characterValidation\":1}");
  nkb_sim_advance(1.0);
  CHECK(shows == 1);
  CHECK(lastHeight == 873); /* 291 points on a 3x screen */

  CHECK(nkb_sim_type("3x"));
  CHECK(strcmp(lastText, "123") == 0);
  CHECK(lastStart == 3 && lastEnd == 3);

  CHECK(nkb_sim_pressDelete());
  CHECK(strcmp(lastText, "12") == 0);
  CHECK(deletes == 1);

  char* snapshot = nkb_sim_snapshot();
  CHECK(snapshot != NULL && strstr(snapshot, "\"state\":\"Visible\"") != NULL);
  nkb_freeString(snapshot);
  char* log = nkb_sim_takeLog();
  CHECK(log != NULL && strcmp(log, "[]") == 0);
  nkb_freeString(log);
  nkb_freeString(NULL);

  extendedCallbacks();

  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return EXIT_FAILURE;
  }
  puts("C session passed");
  return EXIT_SUCCESS;
}
