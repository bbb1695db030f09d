#pragma once

// Sixteen code units tested side by side for the one-pass filter. A test gives the lanes that
// pass it; tests combine with | and &, and bits() turns the result into a mask with bit i set
// for unit i. A mode combines masks with bitwise operators; emit() (or, where the processor has
// it, the byte shuffle of ShuffledWrite.h) writes the units it keeps. SSE2 (every x86-64 processor)
// does the lane-wise work; elsewhere a plain loop gives the same answers.

#include <array>
#include <cstdint>
#include <cstring>

// NKB_UNIT_BLOCK_PORTABLE selects the plain loops on any processor (to test them).
#if defined(__SSE2__) && !defined(NKB_UNIT_BLOCK_PORTABLE)
#define NKB_UNIT_BLOCK_SSE2 1
#include <emmintrin.h>
#endif

namespace nkb::onepass {

class UnitBlock {
 public:
  static constexpr int kSize = 16;
  static constexpr std::uint32_t kAll = 0xFFFF;

  // The lanes of the block that passed a test.
  class Lanes {
   public:
#if defined(NKB_UNIT_BLOCK_SSE2)
    Lanes(__m128i low, __m128i high) : low_(low), high_(high) {}
    Lanes operator|(const Lanes& other) const {
      return {_mm_or_si128(low_, other.low_), _mm_or_si128(high_, other.high_)};
    }
    std::uint32_t bits() const {
      return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low_, high_)));
    }

   private:
    __m128i low_;
    __m128i high_;
#else
    explicit Lanes(std::uint32_t bits) : bits_(bits) {}
    Lanes operator|(const Lanes& other) const {
      return Lanes(bits_ | other.bits_);
    }
    std::uint32_t bits() const {
      return bits_;
    }

   private:
    std::uint32_t bits_;
#endif
  };

  explicit UnitBlock(const char16_t* units) {
#if defined(NKB_UNIT_BLOCK_SSE2)
    low_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    high_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
#else
    std::memcpy(units_, units, sizeof units_);
#endif
  }

  Lanes equal(char16_t unit) const {
#if defined(NKB_UNIT_BLOCK_SSE2)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    return {_mm_cmpeq_epi16(low_, wanted), _mm_cmpeq_epi16(high_, wanted)};
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < kSize; ++i) bits |= std::uint32_t{units_[i] == unit} << i;
    return Lanes(bits);
#endif
  }

  // first <= c <= last, for a range of fewer than 65535 code units.
  Lanes inRange(char16_t first, char16_t last) const {
#if defined(NKB_UNIT_BLOCK_SSE2)
    // Unsigned c - first < last - first + 1, as a signed comparison with the sign bits flipped.
    const __m128i shift = _mm_set1_epi16(static_cast<short>(first ^ 0x8000));
    const __m128i limit = _mm_set1_epi16(static_cast<short>((last - first + 1) ^ 0x8000));
    return {_mm_cmplt_epi16(_mm_sub_epi16(low_, shift), limit),
            _mm_cmplt_epi16(_mm_sub_epi16(high_, shift), limit)};
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < kSize; ++i) {
      bits |= std::uint32_t{units_[i] >= first && units_[i] <= last} << i;
    }
    return Lanes(bits);
#endif
  }

  // The same units with every `from` replaced by `to`.
  UnitBlock replaced(char16_t from, char16_t to) const {
    UnitBlock block = *this;
#if defined(NKB_UNIT_BLOCK_SSE2)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(from));
    const __m128i change = _mm_set1_epi16(static_cast<short>(from ^ to));
    block.low_ = _mm_xor_si128(low_, _mm_and_si128(_mm_cmpeq_epi16(low_, wanted), change));
    block.high_ = _mm_xor_si128(high_, _mm_and_si128(_mm_cmpeq_epi16(high_, wanted), change));
#else
    for (char16_t& unit : block.units_) unit = unit == from ? to : unit;
#endif
    return block;
  }

  // The same units, each with its 0x20 bit flipped where `flip` has its bit (which re-cases an
  // ASCII letter).
  UnitBlock flipped(std::uint32_t flip) const {
    UnitBlock block = *this;
#if defined(NKB_UNIT_BLOCK_SSE2)
    const __m128i caseBit = _mm_set1_epi16(0x20);
    block.low_ = _mm_xor_si128(low_, _mm_and_si128(spread(flip), caseBit));
    block.high_ = _mm_xor_si128(high_, _mm_and_si128(spread(flip >> 8), caseBit));
#else
    for (int i = 0; i < kSize; ++i) {
      block.units_[i] = static_cast<char16_t>(units_[i] ^ (((flip >> i) & 1) << 5));
    }
#endif
    return block;
  }

  // Writes the units whose bit is set in `keep`, in order; returns the end of what was written.
  // May also write up to sixteen units past that end, which later writes replace: the caller's
  // buffer has room for every unit read, and fewer are kept.
  char16_t* emit(char16_t* out, std::uint32_t keep) const {
    alignas(16) char16_t units[kSize];
#if defined(NKB_UNIT_BLOCK_SSE2)
    if (keep == kAll) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low_);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), high_);
      return out + kSize;
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(units), low_);
    _mm_store_si128(reinterpret_cast<__m128i*>(units + 8), high_);
#else
    std::memcpy(units, units_, sizeof units);
#endif
    out = compact(out, units, keep & 0xFF);
    return compact(out, units + 8, (keep >> 8) & 0xFF);
  }

#if defined(NKB_UNIT_BLOCK_SSE2)
  // The first eight units and the last eight, for writers that shuffle them.
  __m128i low() const {
    return low_;
  }
  __m128i high() const {
    return high_;
  }
#endif

 private:
  // For each set of kept lanes among eight: how many, and which, in order.
  struct Selection {
    std::uint8_t count;
    std::uint8_t lanes[8];
  };
  static constexpr std::array<Selection, 256> kSelections = [] {
    std::array<Selection, 256> selections{};
    for (unsigned keep = 0; keep < 256; ++keep) {
      for (std::uint8_t lane = 0; lane < 8; ++lane) {
        if (keep & (1u << lane)) selections[keep].lanes[selections[keep].count++] = lane;
      }
    }
    return selections;
  }();

  // Writes the kept lanes among eight. All eight slots are written, without a branch; the ones
  // past the kept count hold leftovers.
  static char16_t* compact(char16_t* out, const char16_t* units, std::uint32_t keep) {
    const Selection& selection = kSelections[keep];
    for (int j = 0; j < 8; ++j) out[j] = units[selection.lanes[j]];
    return out + selection.count;
  }

#if defined(NKB_UNIT_BLOCK_SSE2)
  // All ones in lane i where bit i of `bits` is set (eight lanes).
  static __m128i spread(std::uint32_t bits) {
    const __m128i laneBits = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    const __m128i broadcast = _mm_set1_epi16(static_cast<short>(bits & 0xFF));
    return _mm_cmpeq_epi16(_mm_and_si128(broadcast, laneBits), laneBits);
  }

  __m128i low_;
  __m128i high_;
#else
  char16_t units_[kSize];
#endif
};

// For each unit i, the value at the last position j <= i whose bit is set in `defined`, or
// `carry` where there is none. Returns 17 bits: bit 0 is the carry and bit i + 1 the value after
// unit i, so (x & 0xFFFF) is the value before each unit and (x >> 16) the value after the block.
inline std::uint32_t carryForward(std::uint32_t values, std::uint32_t defined, bool carry) {
  // A one carries upward through the positions not defined as zero, so in each run of such
  // positions the value is one from the run's first one on. Below that first one, the run starts
  // with positions that are not ones: adding the run's first bit to them ripples a carry through
  // them, and the bits it flips are that stretch.
  const std::uint32_t through = ~(defined & ~values);
  const std::uint32_t notOnes = through & ~(values & defined);
  const std::uint32_t starts = through & ~(through << 1);
  const std::uint32_t beforeOne = (((starts & notOnes) + notOnes) ^ notOnes) & notOnes;
  const std::uint32_t runs = through & ~beforeOne;
  // The positions below the first defined one keep the carry.
  const std::uint32_t first = (defined | 0x10000u) & (0u - (defined | 0x10000u));
  const std::uint32_t after = (runs | ((first - 1) & (0u - std::uint32_t{carry}))) & 0xFFFF;
  return (after << 1) | std::uint32_t{carry};
}

}  // namespace nkb::onepass
