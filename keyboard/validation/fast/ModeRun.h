#pragma once

#include <cstdint>

#include "keyboard/validation/fast/OnePassModes.h"
#include "keyboard/validation/fast/UnitBlock.h"

namespace nkb::onepass {

// Runs a built-in mode over [p, end), writing at `kept`: its first judgement until something is
// kept (unless `anyKept`: the output already holds something), then sixteen units at a time, or
// one by one where the mode leaves a block to its steady judgement. Every result is written, and
// kept by moving past it; the writes stay inside the caller's buffer, which has room for every
// unit read (and what was kept before). Returns the end of what is kept.
template <class Mode>
char16_t* runMode(Mode& mode, bool anyKept, const char16_t* p, const char16_t* const end,
                  char16_t* kept) {
  const auto judgeEach = [&mode, &kept](const char16_t* q, const char16_t* stop) {
    for (; q != stop; ++q) {
      const Judged judged = mode(*q);
      *kept = static_cast<char16_t>(judged.result);
      kept += judged.keep;
    }
  };
  if (!anyKept) {
    char16_t* const start = kept;
    for (; p != end && kept == start; ++p) {
      const Judged judged = mode.first(*p);
      *kept = static_cast<char16_t>(judged.result);
      kept += judged.keep;
    }
  }
  for (; end - p >= UnitBlock::kSize; p += UnitBlock::kSize) {
    if (!mode.block(UnitBlock(p), p, kept)) judgeEach(p, p + UnitBlock::kSize);
  }
  judgeEach(p, end);
  return kept;
}

}  // namespace nkb::onepass
