#pragma once

// Writing the kept units of a block with one byte shuffle per eight units (SSSE3), instead of
// moving them one by one. SSSE3 is not part of the x86-64 baseline the library is built for, so
// the functions that use it carry it as their target, and callers ask shuffledWritesAvailable()
// first. Elsewhere (other processors, WebAssembly) only UnitBlock::emit() exists.

#include <array>
#include <cstdint>

#include "keyboard/validation/fast/UnitBlock.h"

// x86 only: the WebAssembly build has SSE2 (as an emulation) but no processor to ask.
#if defined(NKB_UNIT_BLOCK_SSE2) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define NKB_SHUFFLED_WRITES 1
#include <tmmintrin.h>
#endif

namespace nkb::onepass {

#if defined(NKB_SHUFFLED_WRITES)

inline bool shuffledWritesAvailable() {
  return __builtin_cpu_supports("ssse3");
}

// For each set of kept lanes among eight: the byte shuffle that moves them to the front, in
// order, and how many there are.
struct alignas(16) Compaction {
  std::uint8_t bytes[16];
};
inline constexpr std::array<Compaction, 256> kCompactions = [] {
  std::array<Compaction, 256> compactions{};
  for (unsigned keep = 0; keep < 256; ++keep) {
    unsigned kept = 0;
    for (std::uint8_t lane = 0; lane < 8; ++lane) {
      if (keep & (1u << lane)) {
        compactions[keep].bytes[2 * kept] = static_cast<std::uint8_t>(2 * lane);
        compactions[keep].bytes[2 * kept + 1] = static_cast<std::uint8_t>(2 * lane + 1);
        ++kept;
      }
    }
    for (unsigned byte = 2 * kept; byte < 16; ++byte) compactions[keep].bytes[byte] = 0x80;
  }
  return compactions;
}();
inline constexpr std::array<std::uint8_t, 256> kKeptCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned keep = 0; keep < 256; ++keep) {
    for (unsigned lane = 0; lane < 8; ++lane) counts[keep] += (keep >> lane) & 1;
  }
  return counts;
}();

[[gnu::target("ssse3")]] inline char16_t* writeEight(char16_t* out, __m128i units,
                                                     std::uint32_t keep) {
  const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(&kCompactions[keep]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(units, order));
  return out + kKeptCounts[keep];
}

// As UnitBlock::emit(), with the same room needed past the end of what is kept.
[[gnu::target("ssse3")]] inline char16_t* writeShuffled(const UnitBlock& units, char16_t* out,
                                                        std::uint32_t keep) {
  if (keep == UnitBlock::kAll) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units.low());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), units.high());
    return out + UnitBlock::kSize;
  }
  out = writeEight(out, units.low(), keep & 0xFF);
  return writeEight(out, units.high(), (keep >> 8) & 0xFF);
}

#else

inline bool shuffledWritesAvailable() {
  return false;
}

#endif

}  // namespace nkb::onepass
