#pragma once

#include <cstdint>

// Where the caret goes when the bridge changes the user's text, in UTF-16 units. Positions are
// 32-bit, as the engine's, and wrap instead of overflowing.
namespace nkb {

// The selection start the validator is told: the start of a selection, or -1 for a caret.
std::int32_t validatorSelectionStart(std::int32_t selectionStart, std::int32_t selectionEnd);
// The caret after a change that grew the text by `growth` units before it.
std::int32_t caretAfterGrowth(std::int32_t caret, std::int64_t growth);

}  // namespace nkb
