/* Hello, keyboard: a game's e-mail field on the simulated phone. The game asks for the keyboard,
 * the simulated user types through it, and every callback the bridge makes is printed. */
#include <stdio.h>

#include <nkb/nkb_sim.h>

static void onTextEditUpdate(char* text, int32_t selectionStart, int32_t selectionEnd) {
  printf("onTextEditUpdate \"%s\" %d..%d\n", text, selectionStart, selectionEnd);
  nkb_freeString(text); /* every text a callback hands over is the game's to release */
}
static void onKeyboardShow(void) {
  puts("onKeyboardShow");
}
static void onKeyboardHide(void) {
  puts("onKeyboardHide");
}
static void onKeyboardDone(void) {
  puts("onKeyboardDone");
}
static void onKeyboardHeightChanged(uint64_t pixels) {
  printf("onKeyboardHeightChanged %llu\n", (unsigned long long)pixels);
}
static void onEditRefused(int32_t reason) {
  printf("onEditRefused %d\n", reason);
}

int main(void) {
  nkb_sim_reset(NULL); /* the default phone; this thread is its main thread */
  nkb_initialize(onTextEditUpdate, NULL, onKeyboardShow, onKeyboardHide, onKeyboardDone, NULL, NULL,
                 NULL, onKeyboardHeightChanged, NULL);
  nkb_ExtendedCallbacks extended = {.size = sizeof extended, .onEditRefused = onEditRefused};
  nkb_setExtendedCallbacks(&extended);
  nkb_enableUpdates();

  /* The e-mail field takes the focus: an e-mail keyboard that keeps what an address may hold. */
  nkb_showKeyboard("", 0, 0, "{\"keyboardType\": 6, \"characterValidation\": 5}");
  nkb_sim_advance(1.0);             /* the update pump runs and the keyboard slides in */
  nkb_sim_type("ann@exa mple.com"); /* the space is refused */
  nkb_sim_pressReturn();            /* Done */
  nkb_hideKeyboard();
  nkb_sim_advance(1.0);
  return 0;
}
