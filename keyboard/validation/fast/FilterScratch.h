#pragma once

#include <cstdint>
#include <vector>

// What a whole-text pass is handed besides the text: how it writes its blocks, and the memory
// that it reuses from one pass to the next.
namespace nkb {

// How the built-in modes judge and write blocks of kept units: the fastest way the processor
// offers (wide blocks, where it has them), sixteen units at a time with byte shuffles (where it
// has those), or the way every processor has; so that tests can hold each to the others.
enum class BlockWrites { Fastest, Shuffled, Portable };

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

}  // namespace nkb
