/*
 * Turns a keyboard state into a fixed string literal; with no default case, a value outside the
 * enumeration reaches the final return.
 */
#include "keyboard/session/KeyboardState.h"

const char* keyboardStateName(KeyboardState state) {
  switch (state) {
    case KeyboardState::Hidden:
      return "Hidden";
    case KeyboardState::PendingShow:
      return "PendingShow";
    case KeyboardState::Visible:
      return "Visible";
    case KeyboardState::PendingHide:
      return "PendingHide";
    case KeyboardState::PendingReload:
      return "PendingReload";
  }
  return "Unknown";
}
