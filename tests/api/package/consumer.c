/* Links the installed product library and makes a call of its header; exits 0 when it answers.
 * No device is linked: the bridge runs on the bare toolkit. */
#include <stdio.h>

#include <nkb/nkb.h>

int main(void) {
  if (nkb_hasInstance()) return 1;
  nkb_initialize(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
  if (!nkb_hasInstance()) return 1;
  nkb_showKeyboard("hello", 5, 5, "{\"characterLimit\": 3}");
  puts("initialized");
  return 0;
}
