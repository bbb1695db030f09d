#pragma once

// Runs of custom-rule code units whose decisions have settled, judged sixteen at a time: ASCII
// units that are kept as they are or dropped are looked up in bit tables with byte shuffles,
// other units' packed results one by one; choosing between results, tracking the last unit kept
// and writing what is kept go lane by lane. Only where shuffled writes exist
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

// The packed results of the ASCII code units as bits, for passes that do not ask about repeats
// (the result after another unit is then the result): whether a unit's result is the unit itself
// or nothing (so that a block can judge it without looking up its results), and whether it is
// kept. All clear for no packed results.
struct alignas(16) AsciiResults {
  std::uint8_t plain[16] = {};
  std::uint8_t kept[16] = {};

  // Follows a change of c's packed results (c below 128).
  void update(char16_t c, std::uint32_t packed) {
    const std::uint32_t result = packed & 0xFFFF;
    const bool isPlain = packed != 0xFFFFFFFF && (result == 0 || result == c);
    const auto assign = [c](std::uint8_t* bits, bool set) {
      const auto bit = static_cast<std::uint8_t>(1u << (c & 7));
      bits[c >> 3] = static_cast<std::uint8_t>(set ? bits[c >> 3] | bit : bits[c >> 3] & ~bit);
    };
    assign(plain, isPlain);
    assign(kept, isPlain && result != 0);
  }
};

namespace settled {

// Per unit byte (below 128), all ones where its bit is set in the 128-bit table.
[[gnu::target("ssse3")]] inline __m128i lookUpBits(const std::uint8_t* table, __m128i byteIndex,
                                                   __m128i bit) {
  const __m128i bytes =
      _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(table)), byteIndex);
  return _mm_cmpeq_epi8(_mm_and_si128(bytes, bit), bit);
}

// The results after another unit of sixteen units, as two halves: looked up in the ASCII bits,
// and one by one for the other units. False where a unit has no packed results.
[[gnu::target("ssse3")]] inline bool lookUpResults(const char16_t* p, __m128i unitsLow,
                                                   __m128i unitsHigh, const AsciiResults& ascii,
                                                   const std::uint32_t* packedResults,
                                                   __m128i (&other)[2]) {
  const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  const std::uint32_t isAscii = static_cast<std::uint32_t>(_mm_movemask_epi8(
      _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(unitsLow, highBits), zero),
                      _mm_cmpeq_epi16(_mm_and_si128(unitsHigh, highBits), zero))));
  const __m128i low7 = _mm_set1_epi16(0x7F);
  const __m128i bytes =
      _mm_packus_epi16(_mm_and_si128(unitsLow, low7), _mm_and_si128(unitsHigh, low7));
  const __m128i byteIndex = _mm_and_si128(_mm_srli_epi16(bytes, 3), _mm_set1_epi8(0x0F));
  const __m128i bit =
      _mm_shuffle_epi8(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128),
                       _mm_and_si128(bytes, _mm_set1_epi8(7)));
  const std::uint32_t plain =
      static_cast<std::uint32_t>(_mm_movemask_epi8(lookUpBits(ascii.plain, byteIndex, bit)));
  const std::uint32_t looseLanes = ~(isAscii & plain) & 0xFFFF;
  const __m128i kept = lookUpBits(ascii.kept, byteIndex, bit);
  other[0] = _mm_and_si128(unitsLow, _mm_unpacklo_epi8(kept, kept));
  other[1] = _mm_and_si128(unitsHigh, _mm_unpackhi_epi8(kept, kept));
  // The other units (few, in most texts) one by one, each put in its lane by a mask.
  alignas(16) static constexpr std::uint16_t kLaneMasks[32] = {0, 0, 0, 0, 0,      0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0,      0, 0, 0, 0, 0};
  for (std::uint32_t lanes = looseLanes; lanes != 0; lanes &= lanes - 1) {
    const int lane = std::countr_zero(lanes);
    const std::uint32_t packed = packedResults[p[lane]];
    if (packed == 0xFFFFFFFF) return false;
    // Sixteen lanes of mask with the one set at `lane`.
    const std::uint16_t* mask = kLaneMasks + 15 - lane;
    const __m128i maskLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
    const __m128i maskHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + 8));
    const __m128i result = _mm_set1_epi16(static_cast<short>(packed & 0xFFFF));
    other[0] = select(maskLow, result, other[0]);
    other[1] = select(maskHigh, result, other[1]);
  }
  return true;
}

// The packed results of sixteen units, looked up one by one: the results after another unit
// and after a repeat, as two halves of each. False where a unit has no packed results.
[[gnu::target("ssse3")]] inline bool lookUpPacked(const char16_t* p,
                                                  const std::uint32_t* packedResults,
                                                  __m128i (&other)[2], __m128i (&same)[2]) {
  const __m128i unpacked = _mm_set1_epi32(-1);
  // Per four packed results: the four results after another unit, then the four after a repeat.
  const __m128i halves = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
  alignas(16) std::uint32_t packed[16];
  for (int i = 0; i < 16; ++i) packed[i] = packedResults[p[i]];
  __m128i quarters[4];
  __m128i anyUnpacked = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    quarters[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(packed + 4 * k));
    anyUnpacked = _mm_or_si128(anyUnpacked, _mm_cmpeq_epi32(quarters[k], unpacked));
    quarters[k] = _mm_shuffle_epi8(quarters[k], halves);
  }
  if (_mm_movemask_epi8(anyUnpacked) != 0) return false;
  other[0] = _mm_unpacklo_epi64(quarters[0], quarters[1]);
  other[1] = _mm_unpacklo_epi64(quarters[2], quarters[3]);
  same[0] = _mm_unpackhi_epi64(quarters[0], quarters[1]);
  same[1] = _mm_unpackhi_epi64(quarters[2], quarters[3]);
  return true;
}

}  // namespace settled

// Judges blocks of sixteen units from p while all of them have packed results (the decision's
// result after another unit in the low half, after a repeat in the high half) and sixteen remain
// before `stop`. Without repeats, ASCII units are looked up sixteen at a time in `ascii` (the
// packed results' ASCII bits, current); with them, choosing between the two results costs more
// than looking each unit's packed results up. `last` is the last unit kept (needed only with
// kReadsPrevious, and then known: not the "none yet" of a pass's start); it is carried as the rules
// pass carries it, moved to the result after another unit of every unit that keeps one. Writes at
// `out` (with the room UnitBlock::emit() needs) and moves it past what is kept; returns where it
// stopped.
template <bool kReadsPrevious>
[[gnu::target("ssse3")]] const char16_t* judgeSettledBlocks(
    const char16_t* p, const char16_t* const stop, const std::uint32_t* packedResults,
    const AsciiResults& ascii, std::uint32_t& lastKept, char16_t*& at) {
  using namespace settled;
  std::uint32_t last = lastKept;
  char16_t* out = at;
  for (; stop - p >= 16; p += 16) {
    const __m128i unitsLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i unitsHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    __m128i other[2];
    __m128i same[2];
    bool found = false;
    if constexpr (kReadsPrevious) {
      found = lookUpPacked(p, packedResults, other, same);
    } else {
      found = lookUpResults(p, unitsLow, unitsHigh, ascii, packedResults, other);
    }
    if (!found) break;
    __m128i resultLow = other[0];
    __m128i resultHigh = other[1];
    if constexpr (kReadsPrevious) {
      // Which units move the last unit kept, and where it stands after each half.
      const std::uint32_t moves = nonZero(other[0], other[1]);
      const auto lastAfter = [&](std::uint32_t movers, std::uint32_t before) {
        return movers != 0 ? packedResults[p[std::bit_width(movers) - 1]] & 0xFFFF : before;
      };
      const std::uint32_t lastAfterLow = lastAfter(moves & 0xFF, last);
      resultLow = select(_mm_cmpeq_epi16(lastBefore(other[0], last), unitsLow), same[0], other[0]);
      resultHigh =
          select(_mm_cmpeq_epi16(lastBefore(other[1], lastAfterLow), unitsHigh), same[1], other[1]);
      last = lastAfter(moves, last);
    }
    const std::uint32_t keep = nonZero(resultLow, resultHigh);
    out = onepass::writeEight(out, resultLow, keep & 0xFF);
    out = onepass::writeEight(out, resultHigh, keep >> 8);
  }
  lastKept = last;
  at = out;
  return p;
}

#endif

}  // namespace nkb
