#pragma once

#include <cstdint>

#include "keyboard/validation/fast/OnePassModes.h"
#include "keyboard/validation/fast/ShuffledWrite.h"
#include "keyboard/validation/fast/UnitBlock.h"

namespace nkb::onepass {

// Judges [p, stop) one by one, writing at `kept`; returns the end of what is kept. Every result
// is written, and kept by moving past it.
template <class Mode>
char16_t* judgeEach(Mode& mode, const char16_t* p, const char16_t* const stop, char16_t* kept) {
  for (; p != stop; ++p) {
    const Judged judged = mode(*p);
    *kept = static_cast<char16_t>(judged.result);
    kept += judged.keep;
  }
  return kept;
}

// The mode's first judgement from p until something is kept; moves p past what it judged.
template <class Mode>
char16_t* judgeUntilKept(Mode& mode, const char16_t*& p, const char16_t* const end,
                         char16_t* kept) {
  char16_t* const start = kept;
  for (; p != end && kept == start; ++p) {
    const Judged judged = mode.first(*p);
    *kept = static_cast<char16_t>(judged.result);
    kept += judged.keep;
  }
  return kept;
}

// Runs a built-in mode over [p, end), writing at `kept`: its first judgement until something is
// kept (unless `anyKept`: the output already holds something), then sixteen units at a time, or
// one by one where the mode leaves a block to its steady judgement. The writes stay inside the
// caller's buffer, which has room for every unit read (and what was kept before). Returns the
// end of what is kept.
template <class Mode>
char16_t* runMode(Mode& mode, bool anyKept, const char16_t* p, const char16_t* const end,
                  char16_t* kept) {
  if (!anyKept) kept = judgeUntilKept(mode, p, end, kept);
  for (; end - p >= UnitBlock::kSize; p += UnitBlock::kSize) {
    const BlockJudgement block = mode.block(UnitBlock(p), p);
    kept = block.judged ? block.units.flipped(block.flip).emit(kept, block.keep)
                        : judgeEach(mode, p, p + UnitBlock::kSize, kept);
  }
  return judgeEach(mode, p, end, kept);
}

#if defined(NKB_SHUFFLED_WRITES)
// runMode() writing blocks with writeShuffled(); only where shuffledWritesAvailable(). With
// `wide` (only where wide::wideBlocksAvailable()), a mode that has them judges blocks of
// sixty-four first, and blocks of sixteen only where those stop.
template <class Mode>
[[gnu::target("ssse3")]] char16_t* runModeShuffled(Mode& mode, bool anyKept,
                                                   [[maybe_unused]] bool wide, const char16_t* p,
                                                   const char16_t* const end, char16_t* kept) {
  if (!anyKept) kept = judgeUntilKept(mode, p, end, kept);
  while (end - p >= UnitBlock::kSize) {
#if defined(NKB_WIDE_BLOCKS)
    if constexpr (requires { mode.wideBlocks(p, end, kept); }) {
      if (wide) {
        const wide::Step step = mode.wideBlocks(p, end, kept);
        p = step.p;
        kept = step.out;
        if (end - p < UnitBlock::kSize) break;
      }
    }
#endif
    const BlockJudgement block = mode.block(UnitBlock(p), p);
    kept = block.judged ? writeShuffled(block.units.flipped(block.flip), kept, block.keep)
                        : judgeEach(mode, p, p + UnitBlock::kSize, kept);
    p += UnitBlock::kSize;
  }
  return judgeEach(mode, p, end, kept);
}
#endif

}  // namespace nkb::onepass
