#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "keyboard/validation/ValidationCodes.h"
#include "keyboard/validation/fast/FilterScratch.h"

class NKBCharacterValidator;

// Whole-text validation in one pass. Each code unit is judged against the output accepted before
// it, exactly as the per-code-unit rules judge it with that output as their buffer, but what the
// rules look up in the output (separators seen, the last full stop, occurrence counts, the last
// two code units) is kept as the pass goes instead of being searched for again.
namespace nkb {

struct FilterSettings {
  ValidationMode validation = NKB_VALIDATION_NONE;
  nkb_LineType lineType = NKB_LINE_TYPE_SINGLE_LINE;
  const NKBCharacterValidator* ruleSet = nullptr;
  std::int32_t caretPosition = 0;
  std::int32_t selectionStartPosition = 0;
  BlockWrites blockWrites = BlockWrites::Fastest;
};

// Validates the pieces one after another into `out`, which has room for their total length
// (at most INT32_MAX code units); returns the number of code units kept.
std::int32_t filterText(const FilterSettings& settings, std::span<const std::u16string_view> pieces,
                        char16_t* out, FilterScratch& scratch);

}  // namespace nkb
