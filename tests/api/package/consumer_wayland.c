/* Links the installed Wayland device library and makes calls of both headers without a
 * compositor; exits 0 when they answer as documented. */
#include <stdio.h>

#include <nkb/nkb.h>
#include <nkb/nkb_wayland.h>

int main(void) {
  if (nkb_wayland_install(NULL, NULL) || nkb_wayland_get_fd() != -1) return 1;
  nkb_initialize(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
  if (!nkb_hasInstance()) return 1;
  char* snapshot = nkb_wayland_snapshot();
  if (snapshot == NULL) return 1;
  puts(snapshot);
  nkb_freeString(snapshot);
  return 0;
}
