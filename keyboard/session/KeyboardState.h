#pragma once

#include <cstdint>

// The bridge's keyboard state; frozen codes, the engine and logs may see them.
enum class KeyboardState : std::int32_t {
  Hidden = 0,
  PendingShow = 1,  // show requested, waiting for the keyboard to appear
  Visible = 2,
  PendingHide = 3,    // hide requested, waiting for the keyboard to go
  PendingReload = 4,  // input view switched, waiting for the previous view's keyboard to go
};

// "Hidden", "PendingShow"...; "Unknown" for a value outside the enumeration.
const char* keyboardStateName(KeyboardState state);
