#pragma once

// The built-in modes' steady judgements sixty-four code units at a time, and runs of settled
// custom-rule units thirty-two at a time (sixty-four as bytes where the ASCII units' results fit
// in a byte), where the processor has AVX-512 with its byte permutes and word compress (BW, VBMI
// and VBMI2, and BMI2): lane tests straight into bit masks, and the kept units of thirty-two
// written with one compress and one store. Only WideBlocks.cpp is built for those instructions,
// and nothing in it is shared with the rest of the library (each of its functions stands alone),
// so that a processor without them never runs its code: callers ask wideBlocksAvailable() first.
// Elsewhere (other processors, WebAssembly) the sixteen-unit blocks of UnitBlock.h and
// SettledBlocks.h do the work.
//
// Each function judges blocks from p while a whole one remains before `end` and the mode can
// judge the block at once, writing what it keeps at `out` (which has room for every unit read, as
// UnitBlock::emit() needs: up to sixty-four units past the end of what is kept are written, never
// past the room of the units read);
// `facts` are the mode's facts() before the first block, and the step's those after the last.

#include <cstdint>

namespace nkb::wide {

struct Step {
  const char16_t* p;
  char16_t* out;
  std::uint32_t facts;
};

#if defined(NKB_WIDE_BLOCKS)
inline bool wideBlocksAvailable() {
  return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
}
#else
inline bool wideBlocksAvailable() {
  return false;
}
#endif

// Defined only where wideBlocksAvailable() can be true.
Step none(bool dropLineBreaks, const char16_t* p, const char16_t* end, char16_t* out);
Step alphanumeric(const char16_t* p, const char16_t* end, char16_t* out);
// separator: 0 none (Integer), 1 either (Decimal), 2 a full stop (DecimalPoint).
Step numeric(int separator, bool minusAnywhere, std::uint32_t facts, const char16_t* p,
             const char16_t* end, char16_t* out);
// Stops at a block that holds an apostrophe while none has been kept.
Step name(std::uint32_t facts, const char16_t* p, const char16_t* end, char16_t* out);
Step email(std::uint32_t facts, const char16_t* p, const char16_t* end, char16_t* out);
// Stops at a block that holds a unit to drop.
Step sentence(bool dropLineBreaks, std::uint32_t facts, const char16_t* p, const char16_t* end,
              char16_t* out);

// Runs of custom-rule units whose decisions have settled (SettledBlocks.h), thirty-two or
// sixty-four at a time while all of them have packed results in `packedResults` (per code unit: the
// result after another unit, then after a repeat in the high half; all ones for none). With
// readsPrevious, `facts` is the last unit kept (known), carried as the rules pass carries it;
// otherwise 0.
Step settled(bool readsPrevious, const std::uint32_t* packedResults, std::uint32_t facts,
             const char16_t* p, const char16_t* end, char16_t* out);

}  // namespace nkb::wide
