#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "keyboard/validation/fast/FilterScratch.h"

class NKBCharacterValidator;

namespace nkb {

// Custom rules over the pieces, as filterText runs them: each code unit judged with the output
// kept before it, written to `out` (room for the pieces' total length); returns how many were kept.
// Runs of settled decisions go sixteen units at a time where `writes` and the processor allow.
std::int32_t runCustomRules(const NKBCharacterValidator& ruleSet, bool dropLineBreaks,
                            std::span<const std::u16string_view> pieces, char16_t* out,
                            FilterScratch& scratch, BlockWrites writes);

}  // namespace nkb
