#include "keyboard/validation/fast/WideBlocks.h"

// Built with AVX-512 BW and VBMI2 (see CMakeLists.txt): everything here is either in this file's
// anonymous namespace or one of the entry points, and no shared inline function is used, so no
// code built for those instructions is chosen by the linker for another caller.
#if defined(NKB_WIDE_BLOCKS)

#include <immintrin.h>

#include "unicode-tables/CharacterClassTable.h"

namespace nkb::wide {

namespace {

// Bit i for unit i of a block.
using Mask = std::uint64_t;
constexpr int kSize = 64;

Mask join(__mmask32 low, __mmask32 high) {
  return Mask{_cvtmask32_u32(low)} | Mask{_cvtmask32_u32(high)} << 32;
}

Mask lowest(Mask bits) {
  return bits & (Mask{0} - bits);
}

// All ones when `condition` holds.
Mask all(bool condition) {
  return Mask{0} - Mask{condition};
}

// Sixty-four units, as two halves of thirty-two.
class Block {
 public:
  explicit Block(const char16_t* p)
      : low_(_mm512_loadu_si512(p)), high_(_mm512_loadu_si512(p + 32)) {}

  Mask equal(char16_t unit) const {
    const __m512i wanted = _mm512_set1_epi16(static_cast<short>(unit));
    return join(_mm512_cmpeq_epi16_mask(low_, wanted), _mm512_cmpeq_epi16_mask(high_, wanted));
  }

  // first <= c <= last
  Mask inRange(char16_t first, char16_t last) const { return inRange(low_, high_, first, last); }

  // The ASCII letters of either case.
  Mask letters() const {
    const __m512i caseBit = _mm512_set1_epi16(0x20);
    return inRange(_mm512_or_si512(low_, caseBit), _mm512_or_si512(high_, caseBit), u'a', u'z');
  }

  // The ASCII units whose bit is set in `table` (bit c of 128, eight to a byte, the sixteen bytes
  // four times over: once for each part of a register that a byte shuffle reads).
  Mask inAsciiSet(const std::uint8_t (&table)[64]) const {
    const __m512i bytes = _mm512_loadu_si512(table);
    return join(inAsciiSet(low_, bytes), inAsciiSet(high_, bytes));
  }

  void replace(Mask which, char16_t to) {
    const __m512i replacement = _mm512_set1_epi16(static_cast<short>(to));
    low_ = _mm512_mask_mov_epi16(low_, static_cast<__mmask32>(which), replacement);
    high_ = _mm512_mask_mov_epi16(high_, static_cast<__mmask32>(which >> 32), replacement);
  }

  // Flips the 0x20 bit (which re-cases an ASCII letter) of the units in `which`.
  void flip(Mask which) {
    const __m512i caseBit = _mm512_set1_epi16(0x20);
    low_ = _mm512_xor_si512(low_, _mm512_maskz_mov_epi16(static_cast<__mmask32>(which), caseBit));
    high_ = _mm512_xor_si512(high_,
                             _mm512_maskz_mov_epi16(static_cast<__mmask32>(which >> 32), caseBit));
  }

  // Writes the units in `keep`, in order, thirty-two at a time; returns the end of what is kept.
  // Each half's store writes thirty-two units whatever it keeps.
  char16_t* write(char16_t* out, Mask keep) const {
    const auto lowKeep = static_cast<__mmask32>(keep);
    const auto highKeep = static_cast<__mmask32>(keep >> 32);
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(lowKeep, low_));
    out += __builtin_popcount(static_cast<unsigned>(keep));
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(highKeep, high_));
    return out + __builtin_popcount(static_cast<unsigned>(keep >> 32));
  }

 private:
  static Mask inRange(__m512i low, __m512i high, char16_t first, char16_t last) {
    const __m512i shift = _mm512_set1_epi16(static_cast<short>(first));
    const __m512i count = _mm512_set1_epi16(static_cast<short>(last - first + 1));
    return join(_mm512_cmplt_epu16_mask(_mm512_sub_epi16(low, shift), count),
                _mm512_cmplt_epu16_mask(_mm512_sub_epi16(high, shift), count));
  }

  static __mmask32 inAsciiSet(__m512i units, __m512i bytes) {
    // A unit's byte of the table, by its bits 3 to 6 (a word's high byte picks a byte that the
    // bit below ignores), and its bit in that byte, by its bits 0 to 2.
    const __m512i byte = _mm512_shuffle_epi8(bytes, _mm512_srli_epi16(units, 3));
    const __m512i bit =
        _mm512_sllv_epi16(_mm512_set1_epi16(1), _mm512_and_si512(units, _mm512_set1_epi16(7)));
    return _mm512_test_epi16_mask(byte, bit) &
           _mm512_cmplt_epu16_mask(units, _mm512_set1_epi16(128));
  }

  __m512i low_;
  __m512i high_;
};

// For each unit, whether the last unit at or before it that is in `defined` is in `values`;
// `carry` where none is.
Mask lastDefined(Mask values, Mask defined, bool carry) {
  // The positions that are not a defined zero form runs, each starting after a defined zero (or
  // at the block's start); the value is one in a run from its first defined one on. Adding a
  // run's first bit to the undefined positions ripples a carry through those that open the run,
  // and the bits it flips are that stretch.
  const Mask undefined = ~defined;
  const Mask through = ~(defined & ~values);
  const Mask starts = through & ~(through << 1);
  const Mask opening = (((starts & undefined) + undefined) ^ undefined) & undefined;
  // The units before the first defined one take the carry.
  const Mask beforeFirst = lowest(defined) - 1;
  return (through & ~opening) | (beforeFirst & all(carry));
}

template <bool kDropLineBreaks>
Step runNone(const char16_t* p, const char16_t* const end, char16_t* out) {
  for (; end - p >= kSize; p += kSize) {
    const Block units(p);
    Mask drop = 0;
    if (units.inRange(0, u'\r') != 0) {
      drop = units.equal(0);
      if (kDropLineBreaks) drop |= units.equal(u'\r') | units.equal(u'\n');
    }
    out = units.write(out, ~drop);
  }
  return {p, out, 0};
}

// separator: as numeric()'s.
template <int kSeparator>
Step runNumeric(bool minusAnywhere, std::uint32_t facts, const char16_t* p,
                const char16_t* const end, char16_t* out) {
  bool separatorKept = facts & 1;
  for (; end - p >= kSize; p += kSize) {
    Block units(p);
    Mask keep = units.inRange(u'0', u'9') | (units.equal(u'-') & all(minusAnywhere));
    if constexpr (kSeparator != 0) {
      const Mask fullStops = units.equal(u'.');
      const Mask commas = units.equal(u',');
      const Mask separators = fullStops | commas;
      if (!separatorKept && separators != 0) {
        keep |= lowest(separators);  // only the first separator is kept
        separatorKept = true;
      }
      if constexpr (kSeparator == 2) units.replace(commas, u'.');
    }
    out = units.write(out, keep);
  }
  return {p, out, std::uint32_t{separatorKept}};
}

}  // namespace

Step none(bool dropLineBreaks, const char16_t* p, const char16_t* end, char16_t* out) {
  return dropLineBreaks ? runNone<true>(p, end, out) : runNone<false>(p, end, out);
}

Step alphanumeric(const char16_t* p, const char16_t* const end, char16_t* out) {
  for (; end - p >= kSize; p += kSize) {
    const Block units(p);
    out = units.write(out, units.letters() | units.inRange(u'0', u'9'));
  }
  return {p, out, 0};
}

Step numeric(int separator, bool minusAnywhere, std::uint32_t facts, const char16_t* p,
             const char16_t* end, char16_t* out) {
  switch (separator) {
    case 0:
      return runNumeric<0>(minusAnywhere, facts, p, end, out);
    case 1:
      return runNumeric<1>(minusAnywhere, facts, p, end, out);
    default:
      return runNumeric<2>(minusAnywhere, facts, p, end, out);
  }
}

// Name once the apostrophe is used (or while a block holds none): only spaces open a gap,
// letters close it, and everything else leaves the output as it was. A space is kept after a
// letter; a letter is capitalised after a kept space and lower-cased after a letter. The facts
// are whether the output ends in a gap, whether in a space (only ever with a gap), and whether
// the apostrophe was used.
Step name(std::uint32_t facts, const char16_t* p, const char16_t* const end, char16_t* out) {
  bool gap = facts & 1;
  bool spaced = (facts >> 1) & 1;
  const bool apostropheKept = (facts >> 2) & 1;
  for (; end - p >= kSize; p += kSize) {
    Block units(p);
    if (!apostropheKept && units.equal(u'\'') != 0) break;
    const Mask lower = units.inRange(u'a', u'z');
    const Mask letters = units.letters();
    const Mask upper = letters & ~lower;
    const Mask spaces = units.equal(u' ');
    const Mask defined = letters | spaces;
    const Mask gapAfter = lastDefined(spaces, defined, gap);
    const Mask gapBefore = (gapAfter << 1) | Mask{gap};
    // Before each unit, whether the output ends in a kept space: as it did, up to the first
    // letter or space; then, where it ends in a gap, always after a letter, and before any
    // letter only when the first space was kept (no gap before it) or the space was there.
    const Mask upToFirst = (lowest(defined) << 1) - 1;
    const Mask afterLetter = Mask{0} - (lowest(letters) << 1);
    const bool spacesKeptFirst = !gap | spaced;
    const Mask spacedBefore =
        (upToFirst & all(spaced)) | (~upToFirst & gapBefore & (afterLetter | all(spacesKeptFirst)));
    units.flip((lower & spacedBefore) | (upper & ~gapBefore));
    out = units.write(out, letters | (spaces & ~gapBefore));
    gap = gapAfter >> 63;
    if (defined != 0) spaced = gap & ((letters != 0) | spacesKeptFirst);
  }
  return {p, out,
          std::uint32_t{gap} | std::uint32_t{spaced} << 1 | std::uint32_t{apostropheKept} << 2};
}

namespace {

// Bit c for the ASCII units c that EmailAddress keeps wherever they stand.
struct EmailPlain {
  std::uint8_t bits[64];
};
constexpr EmailPlain emailPlain() {
  EmailPlain plain{};
  constexpr char16_t kExcluded[] = u"\"(),.:;<>@[\\]";
  for (char16_t c = u'!'; c <= u'~'; ++c) {
    bool excluded = false;
    for (char16_t e : kExcluded) excluded |= e == c;
    if (excluded) continue;
    for (int part = 0; part < 4; ++part) {
      plain.bits[16 * part + (c >> 3)] |= static_cast<std::uint8_t>(1u << (c & 7));
    }
  }
  return plain;
}
alignas(64) constexpr EmailPlain kEmailPlainTable = emailPlain();
constexpr const std::uint8_t (&kEmailPlain)[64] = kEmailPlainTable.bits;

}  // namespace

// EmailAddress: the letters, digits and special characters, the first at sign, and full stops
// that do not follow a full stop in the output. Among ASCII, the plain units are the printable
// ones but for thirteen: " ( ) , . : ; < > @ [ \ ]; outside ASCII, the letters.
Step email(std::uint32_t facts, const char16_t* p, const char16_t* const end, char16_t* out) {
  bool atKept = facts & 1;
  bool afterFullStop = (facts >> 1) & 1;
  for (; end - p >= kSize; p += kSize) {
    const Block units(p);
    Mask plain = units.inAsciiSet(kEmailPlain);
    for (Mask other = units.inRange(0x80, 0xFFFF); other != 0; other &= other - 1) {
      const int i = __builtin_ctzll(other);
      const bool letter = unicode::kCharacterClassTable[p[i]] & unicode::kLetter;
      plain |= Mask{letter} << i;
    }
    Mask keptAt = 0;
    if (!atKept) {
      keptAt = lowest(units.equal(u'@'));
      atKept = keptAt != 0;
    }
    const Mask keepOther = plain | keptAt;
    const Mask fullStops = units.equal(u'.');
    const Mask endsAfter = lastDefined(fullStops, fullStops | keepOther, afterFullStop);
    const Mask keptFullStops = fullStops & ~((endsAfter << 1) | Mask{afterFullStop});
    afterFullStop = endsAfter >> 63;
    out = units.write(out, keepOther | keptFullStops);
  }
  return {p, out, std::uint32_t{atKept} | std::uint32_t{afterFullStop} << 1};
}

// Sentence, for blocks that keep every unit (it stops at one that holds a unit to drop): a
// lower-case letter after a full stop and a space is capitalised. The facts are whether the
// output ends in a full stop, and whether in a full stop and a space.
Step sentence(bool dropLineBreaks, std::uint32_t facts, const char16_t* p,
              const char16_t* const end, char16_t* out) {
  bool afterFullStop = facts & 1;
  bool afterFullStopAndSpace = (facts >> 1) & 1;
  for (; end - p >= kSize; p += kSize) {
    Block units(p);
    if (units.inRange(0, u'\r') != 0) {
      Mask drop = units.equal(0);
      if (dropLineBreaks) drop |= units.equal(u'\r') | units.equal(u'\n');
      if (drop != 0) break;
    }
    const Mask fullStops = units.equal(u'.');
    const Mask spacedAfter = units.equal(u' ') & ((fullStops << 1) | Mask{afterFullStop});
    const Mask spacedBefore = (spacedAfter << 1) | Mask{afterFullStopAndSpace};
    afterFullStop = fullStops >> 63;
    afterFullStopAndSpace = spacedAfter >> 63;
    units.flip(units.inRange(u'a', u'z') & spacedBefore);
    out = units.write(out, ~Mask{0});
  }
  return {p, out, std::uint32_t{afterFullStop} | std::uint32_t{afterFullStopAndSpace} << 1};
}

namespace {

// The results of the ASCII units, after another unit and after a repeat, as four registers of
// thirty-two each, looked up by unit with two two-register permutes and a blend.
struct AsciiTable {
  __m512i quarter[4];

  // `half`: 0 for the results after another unit (the low halves), 1 for those after a repeat.
  static AsciiTable of(const std::uint32_t* packedResults, short half) {
    // Word 2i + half of each pair of registers of sixteen packed results.
    const __m512i words = _mm512_add_epi16(
        _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26,
                         24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0),
        _mm512_set1_epi16(half));
    AsciiTable table;
    for (int q = 0; q < 4; ++q) {
      const std::uint32_t* packed = packedResults + 32 * q;
      table.quarter[q] = _mm512_permutex2var_epi16(_mm512_loadu_si512(packed), words,
                                                   _mm512_loadu_si512(packed + 16));
    }
    return table;
  }

  // Where every packed result of an ASCII unit has its two results below 0xFF: those two as the
  // low and high byte of a word (all ones still the mark of none), so that one look-up gives both.
  static bool narrowOf(const std::uint32_t* packedResults, AsciiTable& table) {
    // The zero-masking shift: the other form leaves GCC warning of an undefined source.
    constexpr __mmask16 kAll = 0xFFFF;
    const __m512i below = _mm512_set1_epi32(0xFF);
    const __m512i none = _mm512_set1_epi32(-1);
    const __m512i words =
        _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26,
                         24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    bool narrow = true;
    for (int q = 0; q < 4; ++q) {
      __m512i halves[2];
      for (int h = 0; h < 2; ++h) {
        const __m512i packed = _mm512_loadu_si512(packedResults + 32 * q + 16 * h);
        const __m512i other = _mm512_and_si512(packed, _mm512_set1_epi32(0xFFFF));
        const __m512i same = _mm512_maskz_srli_epi32(kAll, packed, 16);
        narrow &= ((_mm512_cmplt_epu32_mask(other, below) & _mm512_cmplt_epu32_mask(same, below)) |
                   _mm512_cmpeq_epi32_mask(packed, none)) == kAll;
        const __m512i sameByte =
            _mm512_and_si512(_mm512_maskz_srli_epi32(kAll, packed, 8), _mm512_set1_epi32(0xFF00));
        halves[h] = _mm512_or_si512(_mm512_and_si512(packed, below), sameByte);
      }
      table.quarter[q] = _mm512_permutex2var_epi16(halves[0], words, halves[1]);
    }
    return narrow;
  }

  // Per lane, the entry of the unit's low seven bits.
  __m512i lookUp(__m512i units) const {
    const __m512i below64 = _mm512_permutex2var_epi16(quarter[0], units, quarter[1]);
    const __m512i above64 = _mm512_permutex2var_epi16(quarter[2], units, quarter[3]);
    const __mmask32 upper = _mm512_test_epi16_mask(units, _mm512_set1_epi16(64));
    return _mm512_mask_mov_epi16(below64, upper, above64);
  }
};

// Among the lanes in `asked` that do not move (see repeatsOf), those whose unit repeats the last
// unit kept before it. Each finds the nearest mover before it by a running maximum of the movers'
// lane numbers plus one (so that 0 is none), spread back only as far as those lanes need.
__mmask32 stillRepeatsOf(__m512i units, __m512i other, __mmask32 moves, std::uint32_t wanted,
                         __m512i carried) {
  const __m512i lanes = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                         16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  // Lane i - 1's number plus one where it moves: the reach so far is one lane back.
  __m512i nearest = _mm512_maskz_mov_epi16(_kshiftli_mask32(moves, 1), lanes);
  // The lanes whose reach holds a mover or the block's start (bit i for lane i).
  std::uint32_t found = _cvtmask32_u32(moves) << 1 | 1;
  __m512i reach = _mm512_set1_epi16(1);
  for (int k = 1; (wanted & ~found) != 0; k *= 2) {
    // Lane i takes lane i - k's too, doubling its reach; below lane k, the index's bit 5 picks
    // zero.
    const __m512i back =
        _mm512_permutex2var_epi16(nearest, _mm512_sub_epi16(lanes, reach), _mm512_setzero_si512());
    nearest = _mm512_max_epu16(nearest, back);
    found |= found << k;
    reach = _mm512_add_epi16(reach, reach);
  }
  // Index 31 picks the carry; 32 + j, lane j's result.
  const __m512i before =
      _mm512_permutex2var_epi16(carried, _mm512_add_epi16(nearest, _mm512_set1_epi16(31)), other);
  return _mm512_mask_cmpeq_epi16_mask(_cvtu32_mask32(wanted), before, units);
}

// Among the lanes in `asked`, those whose unit repeats the last unit kept before it. That unit is
// the result after another unit of the nearest lane before it that has one (a mover, in `moves`),
// or `carry` where none has. A lane asked is most often a mover itself (a unit kept unless it
// repeats): the movers' results, listed in order and spread back out one mover further on, give
// each mover its unit.
__mmask32 repeatsOf(__m512i units, __m512i other, __mmask32 moves, __mmask32 asked,
                    std::uint32_t carry) {
  const __m512i carried = _mm512_set1_epi16(static_cast<short>(carry));
  const std::uint32_t moved = _cvtmask32_u32(moves);
  const __m512i beforeMovers = _mm512_mask_expand_epi16(
      carried, _cvtu32_mask32(moved & (moved - 1)), _mm512_maskz_compress_epi16(moves, other));
  __mmask32 repeats = _mm512_mask_cmpeq_epi16_mask(asked & moves, beforeMovers, units);
  const std::uint32_t stillAsked = _cvtmask32_u32(asked) & ~moved;
  if (stillAsked != 0) repeats |= stillRepeatsOf(units, other, moves, stillAsked, carried);
  return repeats;
}

// Byte indices: lane numbers, and the low bytes of sixty-four words.
struct ByteIndices {
  std::uint8_t lanes[64];
  std::uint8_t lowBytes[64];
  // Lane 2j: byte j, or 32 + j (a half's thirty-two bytes widened to words, with a zeroing mask
  // for the high bytes).
  std::uint8_t halves[2][64];
};
constexpr ByteIndices byteIndices() {
  ByteIndices indices{};
  for (int i = 0; i < 64; ++i) {
    indices.lanes[i] = static_cast<std::uint8_t>(i);
    indices.lowBytes[i] = static_cast<std::uint8_t>(2 * i);
    indices.halves[0][i] = static_cast<std::uint8_t>(i / 2);
    indices.halves[1][i] = static_cast<std::uint8_t>(32 + i / 2);
  }
  return indices;
}
alignas(64) constexpr ByteIndices kByteIndices = byteIndices();

__m512i loadBytes(const std::uint8_t (&bytes)[64]) {
  return _mm512_loadu_si512(bytes);
}

// The narrow results of the ASCII units as bytes, 128 to a pair of registers, looked up with one
// two-register byte permute (which reads an index's low seven bits).
struct AsciiBytes {
  __m512i other[2];
  __m512i same[2];
  // Whether some ASCII unit has no packed results (its bytes 0xFF, which no narrow result is).
  bool anyNone;
  // Whether some ASCII unit is dropped after another unit but kept as a repeat.
  bool keptOnlyAsRepeats;

  static AsciiBytes of(const AsciiTable& narrow) {
    const __m512i lowBytes = loadBytes(kByteIndices.lowBytes);
    const __m512i highBytes = _mm512_add_epi8(lowBytes, _mm512_set1_epi8(1));
    AsciiBytes table;
    for (int h = 0; h < 2; ++h) {
      const __m512i& first = narrow.quarter[2 * h];
      const __m512i& second = narrow.quarter[2 * h + 1];
      table.other[h] = _mm512_permutex2var_epi8(first, lowBytes, second);
      table.same[h] = _mm512_permutex2var_epi8(first, highBytes, second);
    }
    const __m512i none = _mm512_set1_epi8(-1);
    table.anyNone = (_cvtmask64_u64(_mm512_cmpeq_epi8_mask(table.other[0], none)) |
                     _cvtmask64_u64(_mm512_cmpeq_epi8_mask(table.other[1], none))) != 0;
    Mask keptOnlyAsRepeats = 0;
    for (int h = 0; h < 2; ++h) {
      keptOnlyAsRepeats |= _cvtmask64_u64(_mm512_mask_test_epi8_mask(
          _mm512_testn_epi8_mask(table.other[h], table.other[h]), table.same[h], table.same[h]));
    }
    table.keptOnlyAsRepeats = keptOnlyAsRepeats != 0;
    return table;
  }

  static __m512i lookUp(const __m512i (&table)[2], __m512i units) {
    return _mm512_permutex2var_epi8(table[0], units, table[1]);
  }
};

// As stillRepeatsOf, over sixty-four byte lanes.
Mask stillRepeatsOfBytes(__m512i units, __m512i other, Mask moves, Mask wanted, __m512i carried) {
  const __m512i lanes = loadBytes(kByteIndices.lanes);
  __m512i nearest = _mm512_maskz_mov_epi8(_cvtu64_mask64(moves << 1), lanes);
  Mask found = moves << 1 | 1;
  __m512i reach = _mm512_set1_epi8(1);
  for (int k = 1; (wanted & ~found) != 0; k *= 2) {
    // Below lane k the index is negative, and its bit 6 picks zero.
    const __m512i back =
        _mm512_permutex2var_epi8(nearest, _mm512_sub_epi8(lanes, reach), _mm512_setzero_si512());
    nearest = _mm512_max_epu8(nearest, back);
    found |= found << k;
    reach = _mm512_add_epi8(reach, reach);
  }
  // Index 63 picks the carry; 64 + j, lane j's result.
  const __m512i before =
      _mm512_permutex2var_epi8(carried, _mm512_add_epi8(nearest, _mm512_set1_epi8(63)), other);
  return _cvtmask64_u64(_mm512_mask_cmpeq_epi8_mask(_cvtu64_mask64(wanted), before, units));
}

// As repeatsOf, over sixty-four byte lanes, with `stillAsked` the lanes asked that do not move.
// Every mover is compared: choosing between two equal results changes nothing.
__mmask64 repeatsOfBytes(__m512i units, __m512i other, Mask moves, Mask stillAsked,
                         std::uint32_t carry) {
  const __m512i carried = _mm512_set1_epi8(static_cast<char>(carry));
  const __m512i beforeMovers =
      _mm512_mask_expand_epi8(carried, _cvtu64_mask64(moves & (moves - 1)),
                              _mm512_maskz_compress_epi8(_cvtu64_mask64(moves), other));
  const __mmask64 repeats = _mm512_mask_cmpeq_epi8_mask(_cvtu64_mask64(moves), beforeMovers, units);
  if (stillAsked == 0) return repeats;
  return _kor_mask64(repeats,
                     _cvtu64_mask64(stillRepeatsOfBytes(units, other, moves, stillAsked, carried)));
}

// A run of settled units: thirty-two at a time as words, or, where the ASCII results are narrow,
// sixty-four at a time as bytes.
template <bool kReadsPrevious>
class SettledRun {
 public:
  SettledRun(const std::uint32_t* packedResults, std::uint32_t last)
      : packedResults_(packedResults), last_(last) {
    narrow_ = AsciiTable::narrowOf(packedResults, both_);
    others_ = narrow_ ? both_ : AsciiTable::of(packedResults, 0);
    sames_ = narrow_ ? both_ : AsciiTable::of(packedResults, 1);
    if (narrow_) bytes_ = AsciiBytes::of(both_);
  }

  Step run(const char16_t* p, const char16_t* const end, char16_t* out) {
    if (narrow_) {
      while (end - p >= 64) {
        if (judgeBytes(p, out)) {
          p += 64;
          continue;
        }
        for (int half = 0; half < 2; ++half, p += 32) {
          if (!judgeWords(p, out)) return {p, out, last_};
        }
      }
    }
    for (; end - p >= 32; p += 32) {
      if (!judgeWords(p, out)) break;
    }
    return {p, out, last_};
  }

 private:
  static constexpr std::uint32_t kUnpacked = 0xFFFFFFFF;

  // Judges thirty-two units at p and writes what is kept at `out`; false (having written
  // nothing) where one has no packed results.
  bool judgeWords(const char16_t* p, char16_t*& out) {
    const __m512i none = _mm512_set1_epi16(-1);
    const __m512i units = _mm512_loadu_si512(p);
    const __mmask32 ascii = _mm512_cmplt_epu16_mask(units, _mm512_set1_epi16(128));
    __m512i other;
    __m512i same;
    if (narrow_) {
      const __m512i results = both_.lookUp(units);
      if ((ascii & _mm512_cmpeq_epi16_mask(results, none)) != 0) return false;
      other = _mm512_and_si512(results, _mm512_set1_epi16(0xFF));
      same = _mm512_srli_epi16(results, 8);
    } else {
      other = others_.lookUp(units);
      same = sames_.lookUp(units);
      // Both results all ones: no packed result.
      if ((ascii & _mm512_cmpeq_epi16_mask(_mm512_and_si512(other, same), none)) != 0) {
        return false;
      }
    }
    // The other units (few, in most texts): those like the last one looked up straight from its
    // results, the rest one by one.
    const std::uint32_t outside = ~_cvtmask32_u32(ascii);
    const __mmask32 seen = _mm512_mask_cmpeq_epi16_mask(_cvtu32_mask32(outside), units, seenUnit_);
    other = _mm512_mask_mov_epi16(other, seen, seenOther_);
    same = _mm512_mask_mov_epi16(same, seen, seenSame_);
    bool found = true;
    for (std::uint32_t lanes = outside & ~_cvtmask32_u32(seen); lanes != 0; lanes &= lanes - 1) {
      const int lane = __builtin_ctz(lanes);
      const std::uint32_t packed = packedResults_[p[lane]];
      found &= packed != kUnpacked;
      seenUnit_ = _mm512_set1_epi16(static_cast<short>(p[lane]));
      seenOther_ = _mm512_set1_epi16(static_cast<short>(packed));
      seenSame_ = _mm512_set1_epi16(static_cast<short>(packed >> 16));
      const auto at = static_cast<__mmask32>(1u << lane);
      other = _mm512_mask_mov_epi16(other, at, seenOther_);
      same = _mm512_mask_mov_epi16(same, at, seenSame_);
    }
    if (!found) return false;
    __m512i result = other;
    if constexpr (kReadsPrevious) {
      const __mmask32 moves = _mm512_test_epi16_mask(other, other);
      // Only lanes whose two results differ ask whether they repeat.
      const __mmask32 asked = _mm512_cmpneq_epi16_mask(other, same);
      result = _mm512_mask_mov_epi16(other, repeatsOf(units, other, moves, asked, last_), same);
      // The last unit kept moves to the result after another unit of every unit that has one.
      const std::uint32_t moved = _cvtmask32_u32(moves);
      if (moved != 0) last_ = packedResults_[p[31 - __builtin_clz(moved)]] & 0xFFFF;
    }
    const __mmask32 keep = _mm512_test_epi16_mask(result, result);
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(keep, result));
    out += __builtin_popcount(_cvtmask32_u32(keep));
    return true;
  }

  // Judges sixty-four units at p as bytes and writes what is kept at `out`; false (having written
  // nothing) where the block is to be judged as words: a unit with no packed results, one outside
  // ASCII whose results are not narrow, or a last unit kept that is not narrow.
  bool judgeBytes(const char16_t* p, char16_t*& out) {
    // Units from 0xFF up all become the byte 0xFF, which no narrow result nor (below) the last
    // unit kept is: none of them is taken for a repeat, as none of them repeats such a unit.
    if (kReadsPrevious && last_ >= 0xFF) return false;
    const __m512i clamp = _mm512_set1_epi16(0xFF);
    const __m512i units = _mm512_permutex2var_epi8(
        _mm512_min_epu16(_mm512_loadu_si512(p), clamp), loadBytes(kByteIndices.lowBytes),
        _mm512_min_epu16(_mm512_loadu_si512(p + 32), clamp));
    const __mmask64 outsideLanes = _mm512_movepi8_mask(units);
    const Mask outside = _cvtmask64_u64(outsideLanes);
    __m512i other = AsciiBytes::lookUp(bytes_.other, units);
    __m512i same = kReadsPrevious ? AsciiBytes::lookUp(bytes_.same, units) : other;
    // A unit in ASCII without packed results (~outside & none not empty).
    if (bytes_.anyNone &&
        !_ktestc_mask64_u8(outsideLanes, _mm512_cmpeq_epi8_mask(other, _mm512_set1_epi8(-1)))) {
      return false;
    }
    if (outside != 0) {
      // As with words, but only units below 0xFF are remembered, which their byte tells apart.
      const Mask seen =
          _cvtmask64_u64(_mm512_mask_cmpeq_epi8_mask(_cvtu64_mask64(outside), units, seenByte_));
      other = _mm512_mask_mov_epi8(other, _cvtu64_mask64(seen), seenByteOther_);
      if constexpr (kReadsPrevious) {
        same = _mm512_mask_mov_epi8(same, _cvtu64_mask64(seen), seenByteSame_);
      }
      for (Mask lanes = outside & ~seen; lanes != 0; lanes &= lanes - 1) {
        const int lane = __builtin_ctzll(lanes);
        const char16_t c = p[lane];
        const std::uint32_t packed = packedResults_[c];
        // No packed results (all ones) fail this too.
        if ((packed & 0xFFFF) >= 0xFF || (packed >> 16) >= 0xFF) return false;
        // Such units are asked about only where the table holds one (see below).
        if (kReadsPrevious && !bytes_.keptOnlyAsRepeats && (packed & 0xFFFF) == 0 &&
            (packed >> 16) != 0) {
          return false;
        }
        const __m512i unitOther = _mm512_set1_epi8(static_cast<char>(packed));
        const __m512i unitSame = _mm512_set1_epi8(static_cast<char>(packed >> 16));
        if (c < 0xFF) {
          seenByte_ = _mm512_set1_epi8(static_cast<char>(c));
          seenByteOther_ = unitOther;
          seenByteSame_ = unitSame;
        }
        const __mmask64 at = _cvtu64_mask64(Mask{1} << lane);
        other = _mm512_mask_mov_epi8(other, at, unitOther);
        if constexpr (kReadsPrevious) same = _mm512_mask_mov_epi8(same, at, unitSame);
      }
    }
    __m512i result = other;
    if constexpr (kReadsPrevious) {
      const __mmask64 movers = _mm512_test_epi8_mask(other, other);
      const Mask moves = _cvtmask64_u64(movers);
      // Lanes that do not move are asked only where their result as a repeat is kept.
      const Mask stillAsked =
          bytes_.keptOnlyAsRepeats
              ? _cvtmask64_u64(_mm512_mask_test_epi8_mask(_knot_mask64(movers), same, same))
              : 0;
      result =
          _mm512_mask_mov_epi8(other, repeatsOfBytes(units, other, moves, stillAsked, last_), same);
      if (moves != 0) last_ = packedResults_[p[63 - __builtin_clzll(moves)]] & 0xFFFF;
    }
    // The kept bytes in order, widened to words thirty-two at a time.
    const __mmask64 keep = _mm512_test_epi8_mask(result, result);
    const __m512i kept = _mm512_maskz_compress_epi8(keep, result);
    constexpr __mmask64 kLowBytes = 0x5555555555555555;
    for (int half = 0; half < 2; ++half) {
      _mm512_storeu_si512(
          out + 32 * half,
          _mm512_maskz_permutexvar_epi8(kLowBytes, loadBytes(kByteIndices.halves[half]), kept));
    }
    out += __builtin_popcountll(_cvtmask64_u64(keep));
    return true;
  }

  const std::uint32_t* packedResults_;
  std::uint32_t last_;
  bool narrow_ = false;
  AsciiTable both_;
  AsciiTable others_;
  AsciiTable sames_;
  AsciiBytes bytes_{};
  // The last unit outside ASCII looked up, and its results (none yet: an ASCII unit never
  // matches); for bytes, the last below 0xFF (none yet: 0, which no such unit is).
  __m512i seenUnit_ = _mm512_setzero_si512();
  __m512i seenOther_ = _mm512_set1_epi16(-1);
  __m512i seenSame_ = _mm512_set1_epi16(-1);
  __m512i seenByte_ = _mm512_setzero_si512();
  __m512i seenByteOther_ = _mm512_setzero_si512();
  __m512i seenByteSame_ = _mm512_setzero_si512();
};

template <bool kReadsPrevious>
Step runSettled(const std::uint32_t* packedResults, std::uint32_t last, const char16_t* p,
                const char16_t* const end, char16_t* out) {
  if (end - p < 32) return {p, out, last};
  return SettledRun<kReadsPrevious>(packedResults, last).run(p, end, out);
}

}  // namespace

Step settled(bool readsPrevious, const std::uint32_t* packedResults, std::uint32_t facts,
             const char16_t* p, const char16_t* end, char16_t* out) {
  return readsPrevious ? runSettled<true>(packedResults, facts, p, end, out)
                       : runSettled<false>(packedResults, facts, p, end, out);
}

}  // namespace nkb::wide

#endif
