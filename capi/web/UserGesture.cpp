// The browser device's one C function into the core: the page calls it when a user gesture (a
// tap, a click, a key) has been handled, so that a show request the game made while handling it
// focuses the hidden input inside the gesture, where a phone's browser raises its keyboard.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "capi/core/DeviceHooks.h"
#include "platform/Environment.h"

extern "C" EMSCRIPTEN_KEEPALIVE void nkb_web_user_gesture_handled() {
  try {
    nkb::abi::runUpdatePassNow();
  } catch (...) {
    // Named only: an exception's message may carry the player's text.
    platform::Environment::current().log().write(
        "web device: the pass after a user gesture failed");
  }
}
