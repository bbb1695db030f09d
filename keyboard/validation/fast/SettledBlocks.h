#pragma once

// Runs of custom-rule code units whose decisions have settled, judged sixteen at a time: the
// decisions' packed results are looked up one by one, but choosing between them, tracking the
// last unit kept and writing what is kept go lane by lane. Only where shuffled writes exist
// (SSSE3); elsewhere the rules pass judges such runs one unit at a time.

#include <bit>
#include <cstdint>

#include "keyboard/validation/fast/ShuffledWrite.h"

namespace nkb {

#if defined(NKB_SHUFFLED_WRITES)

namespace settled {

// In each lane, the nearest non-zero lane before it among eight, or `carry` where there is none.
[[gnu::target("ssse3")]] inline __m128i lastBefore(__m128i values, std::uint32_t carry) {
  const __m128i zero = _mm_setzero_si128();
  __m128i last = _mm_slli_si128(values, 2);
  last = _mm_or_si128(last, _mm_and_si128(_mm_cmpeq_epi16(last, zero), _mm_slli_si128(last, 2)));
  last = _mm_or_si128(last, _mm_and_si128(_mm_cmpeq_epi16(last, zero), _mm_slli_si128(last, 4)));
  last = _mm_or_si128(last, _mm_and_si128(_mm_cmpeq_epi16(last, zero), _mm_slli_si128(last, 8)));
  const __m128i carried = _mm_set1_epi16(static_cast<short>(carry));
  return _mm_or_si128(last, _mm_and_si128(_mm_cmpeq_epi16(last, zero), carried));
}

// Lanes of `a` where `equal` is all ones, else of `b`.
[[gnu::target("ssse3")]] inline __m128i select(__m128i equal, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(equal, a), _mm_andnot_si128(equal, b));
}

// Bit i set where lane i of the sixteen is not zero.
[[gnu::target("ssse3")]] inline std::uint32_t nonZero(__m128i low, __m128i high) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
  return ~static_cast<std::uint32_t>(_mm_movemask_epi8(zeros)) & 0xFFFF;
}

}  // namespace settled

// Judges blocks of sixteen units from p while all of them have packed results (the decision's
// result after another unit in the low half, after a repeat in the high half) and sixteen remain
// before `stop`. `last` is the last unit kept (needed only with kReadsPrevious, and then known:
// not the "none yet" of a pass's start); it is carried as the rules pass carries it, moved to
// the result after another unit of every unit that keeps one. Writes at `out` (with the room
// UnitBlock::emit() needs) and moves it past what is kept; returns where it stopped.
template <bool kReadsPrevious>
[[gnu::target("ssse3")]] const char16_t* judgeSettledBlocks(const char16_t* p,
                                                            const char16_t* const stop,
                                                            const std::uint32_t* packedResults,
                                                            std::uint32_t& last, char16_t*& out) {
  using namespace settled;
  const __m128i unpacked = _mm_set1_epi32(-1);
  // Per four packed results: the four results after another unit, then the four after a repeat.
  const __m128i halves = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
  for (; stop - p >= 16; p += 16) {
    alignas(16) std::uint32_t packed[16];
    for (int i = 0; i < 16; ++i) packed[i] = packedResults[p[i]];
    __m128i quarters[4];
    __m128i anyUnpacked = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      quarters[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(packed + 4 * k));
      anyUnpacked = _mm_or_si128(anyUnpacked, _mm_cmpeq_epi32(quarters[k], unpacked));
      quarters[k] = _mm_shuffle_epi8(quarters[k], halves);
    }
    if (_mm_movemask_epi8(anyUnpacked) != 0) break;
    const __m128i otherLow = _mm_unpacklo_epi64(quarters[0], quarters[1]);
    const __m128i otherHigh = _mm_unpacklo_epi64(quarters[2], quarters[3]);
    __m128i resultLow = otherLow;
    __m128i resultHigh = otherHigh;
    if constexpr (kReadsPrevious) {
      const __m128i sameLow = _mm_unpackhi_epi64(quarters[0], quarters[1]);
      const __m128i sameHigh = _mm_unpackhi_epi64(quarters[2], quarters[3]);
      const __m128i unitsLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i unitsHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
      // Which units move the last unit kept, and where it stands after each half.
      const std::uint32_t moves = nonZero(otherLow, otherHigh);
      const auto lastAfter = [&packed](std::uint32_t movers, std::uint32_t before) {
        return movers != 0 ? packed[std::bit_width(movers) - 1] & 0xFFFF : before;
      };
      const std::uint32_t lastAfterLow = lastAfter(moves & 0xFF, last);
      resultLow = select(_mm_cmpeq_epi16(lastBefore(otherLow, last), unitsLow), sameLow, otherLow);
      resultHigh = select(_mm_cmpeq_epi16(lastBefore(otherHigh, lastAfterLow), unitsHigh), sameHigh,
                          otherHigh);
      last = lastAfter(moves, last);
    }
    const std::uint32_t keep = nonZero(resultLow, resultHigh);
    out = onepass::writeEight(out, resultLow, keep & 0xFF);
    out = onepass::writeEight(out, resultHigh, keep >> 8);
  }
  return p;
}

#endif

}  // namespace nkb
