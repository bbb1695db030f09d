#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "keyboard/validation/ValidationCodes.h"

class NKBCharacterValidator;

// Whole-text validation in one pass. Each code unit is judged against the output accepted before
// it, exactly as the per-code-unit rules judge it with that output as their buffer, but what the
// rules look up in the output (separators seen, the last full stop, occurrence counts, the last
// two code units) is kept as the pass goes instead of being searched for again.
namespace nkb {

// How the built-in modes judge and write blocks of kept units: the fastest way the processor
// offers (wide blocks, where it has them), sixteen units at a time with byte shuffles (where it
// has those), or the way every processor has; so that tests can hold each to the others.
enum class BlockWrites { Fastest, Shuffled, Portable };

struct FilterSettings {
  ValidationMode validation = NKB_VALIDATION_NONE;
  nkb_LineType lineType = NKB_LINE_TYPE_SINGLE_LINE;
  const NKBCharacterValidator* ruleSet = nullptr;
  std::int32_t caretPosition = 0;
  std::int32_t selectionStartPosition = 0;
  BlockWrites blockWrites = BlockWrites::Fastest;
};

// Memory that custom rules reuse from one pass to the next: per-code-unit occurrence counts and
// per-code-unit decisions, each entry reset after the pass that set it.
struct FilterScratch {
  // No packed results. Two results of U+FFFF read so too, and are then judged the slow way.
  static constexpr std::uint32_t kUnpacked = 0xFFFFFFFF;
  struct Decision {
    std::int32_t positionLimit = 0;  // 0: no decision
    std::int32_t countLimit = 0;
    char16_t afterSame = 0;
    char16_t afterOther = 0;
  };
  std::vector<std::int32_t> occurrences;  // all zero between passes
  std::vector<char16_t> counted;          // the code units counted in this pass
  std::vector<Decision> decisions;        // all without a decision between passes
  // Per code unit, both results of a settled decision (afterOther | afterSame << 16), else
  // kUnpacked; all kUnpacked between passes.
  std::vector<std::uint32_t> packed;
  std::vector<char16_t> decided;  // the code units given a decision in this pass
};

// Validates the pieces one after another into `out`, which has room for their total length
// (at most INT32_MAX code units); returns the number of code units kept.
std::int32_t filterText(const FilterSettings& settings, std::span<const std::u16string_view> pieces,
                        char16_t* out, FilterScratch& scratch);

}  // namespace nkb
