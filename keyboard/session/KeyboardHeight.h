#pragma once

#include <cstdint>
#include <optional>

#include "keyboard/session/KeyboardState.h"

// The verdicts on the keyboard's height: what a notification's frame records, whether the
// keyboard counts as up, and what the engine hears.
namespace nkb {

// The height a notification's end frame (plus the current view's accessory) records, in points:
// truncated toward zero, saturating, NaN and negative heights as 0.
std::uint64_t recordedKeyboardHeight(double points);

// The keyboard counts as up while a height above 0 is seen, in every state: a keyboard that left
// without a hide request is gone for the next show too, which then waits for its own.
inline bool keyboardVisible(std::uint64_t heightPoints) {
  return heightPoints > 0;
}

// The height in pixels to tell the engine, if any: a changed height, unless it contradicts the
// state (a later pass reports it once they agree).
std::optional<std::uint64_t> heightToReport(KeyboardState state, std::uint64_t currentPoints,
                                            std::uint64_t reportedPoints, double nativeScale);

}  // namespace nkb
