/* Links the installed simulated-phone library and makes one call of each header; exits 0 when
 * they answer. */
#include <stdio.h>

#include <nkb/nkb.h>
#include <nkb/nkb_sim.h>

int main(void) {
  if (!nkb_sim_reset(NULL) || nkb_hasInstance()) return 1;
  nkb_initialize(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
  if (!nkb_hasInstance()) return 1;
  char* snapshot = nkb_sim_snapshot();
  if (snapshot == NULL) return 1;
  puts(snapshot);
  nkb_freeString(snapshot);
  return 0;
}
