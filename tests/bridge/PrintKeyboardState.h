#pragma once

#include <ostream>

#include "keyboard/bridge/KeyboardState.h"

// GoogleTest prints a state by its name.
inline void PrintTo(KeyboardState state, std::ostream* os) {
  *os << keyboardStateName(state);
}
