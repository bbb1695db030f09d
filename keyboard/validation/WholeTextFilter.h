#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class NKBCharacterValidator;

// Whole-text validation in one pass. Each code unit is judged against the output accepted before
// it, exactly as the per-code-unit rules judge it with that output as their buffer, but what the
// rules look up in the output (separators seen, the last full stop, occurrence counts, the last
// two code units) is kept as the pass goes instead of being searched for again.
namespace nkb {

struct FilterSettings {
  std::int32_t validation = 0;
  std::int32_t lineType = 0;
  const NKBCharacterValidator* ruleSet = nullptr;
  std::int32_t caretPosition = 0;
  std::int32_t selectionStartPosition = 0;
};

// Validates the pieces one after another into `out`, which has room for their total length
// (at most INT32_MAX code units); returns the number of code units kept. `occurrences` is
// scratch for custom rules: empty or 65536 zeros on entry, 65536 zeros on return.
std::int32_t filterText(const FilterSettings& settings, std::span<const std::u16string_view> pieces,
                        char16_t* out, std::vector<std::int32_t>& occurrences);

}  // namespace nkb
