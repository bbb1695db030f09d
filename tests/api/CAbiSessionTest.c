/* A short keyboard session driven from C: proves that both headers are C and that the engine's
 * callbacks, text buffers and simulated device work for a C caller. Exits non-zero on failure. */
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

  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return EXIT_FAILURE;
  }
  puts("C session passed");
  return EXIT_SUCCESS;
}
