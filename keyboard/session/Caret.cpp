/*
 * Computes caret positions in wrapping 32-bit arithmetic, and uses the same helper to measure a
 * selection.
 */
#include "keyboard/session/Caret.h"

namespace nkb {

// The unsigned sum wraps and the cast keeps its low 32 bits: caret 5 with growth -2 gives 3.
std::int32_t caretAfterGrowth(std::int32_t caret, std::int64_t growth) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(caret) +
                                   static_cast<std::uint64_t>(growth));
}

std::int32_t validatorSelectionStart(std::int32_t selectionStart, std::int32_t selectionEnd) {
  // The sum is end minus start: 3 to 7 gives 4, so 3 is returned; 7 to 7 gives 0, so -1.
  return caretAfterGrowth(selectionEnd, -static_cast<std::int64_t>(selectionStart)) > 0
             ? selectionStart
             : -1;
}

}  // namespace nkb
