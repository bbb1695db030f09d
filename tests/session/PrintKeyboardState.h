#pragma once

#include <ostream>

#include "keyboard/session/KeyboardState.h"

// GoogleTest prints a state by its name.
inline void PrintTo(KeyboardState state, std::ostream* os) {
  *os << keyboardStateName(state);
}
