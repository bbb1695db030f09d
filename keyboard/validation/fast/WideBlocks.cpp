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

template <bool kReadsPrevious>
Step runSettled(const std::uint32_t* packedResults, std::uint32_t last, const char16_t* p,
                const char16_t* const end, char16_t* out) {
  constexpr std::uint32_t kUnpacked = 0xFFFFFFFF;
  if (end - p < 32) return {p, out, last};
  AsciiTable both;
  const bool narrow = AsciiTable::narrowOf(packedResults, both);
  const AsciiTable others = narrow ? both : AsciiTable::of(packedResults, 0);
  const AsciiTable sames = narrow ? both : AsciiTable::of(packedResults, 1);
  const __m512i none = _mm512_set1_epi16(-1);
  // The last unit outside ASCII looked up, and its results (none yet: an ASCII unit never matches).
  __m512i seenUnit = _mm512_setzero_si512();
  __m512i seenOther = none;
  __m512i seenSame = none;
  for (; end - p >= 32; p += 32) {
    const __m512i units = _mm512_loadu_si512(p);
    const __mmask32 ascii = _mm512_cmplt_epu16_mask(units, _mm512_set1_epi16(128));
    __m512i other;
    __m512i same;
    if (narrow) {
      const __m512i results = both.lookUp(units);
      if ((ascii & _mm512_cmpeq_epi16_mask(results, none)) != 0) break;
      other = _mm512_and_si512(results, _mm512_set1_epi16(0xFF));
      same = _mm512_srli_epi16(results, 8);
    } else {
      other = others.lookUp(units);
      same = sames.lookUp(units);
      // Both results all ones: no packed result.
      if ((ascii & _mm512_cmpeq_epi16_mask(_mm512_and_si512(other, same), none)) != 0) break;
    }
    // The other units (few, in most texts): those like the last one looked up straight from its
    // results, the rest one by one.
    const std::uint32_t outside = ~_cvtmask32_u32(ascii);
    const __mmask32 seen = _mm512_mask_cmpeq_epi16_mask(_cvtu32_mask32(outside), units, seenUnit);
    other = _mm512_mask_mov_epi16(other, seen, seenOther);
    same = _mm512_mask_mov_epi16(same, seen, seenSame);
    bool found = true;
    for (std::uint32_t lanes = outside & ~_cvtmask32_u32(seen); lanes != 0; lanes &= lanes - 1) {
      const int lane = __builtin_ctz(lanes);
      const std::uint32_t packed = packedResults[p[lane]];
      found &= packed != kUnpacked;
      seenUnit = _mm512_set1_epi16(static_cast<short>(p[lane]));
      seenOther = _mm512_set1_epi16(static_cast<short>(packed));
      seenSame = _mm512_set1_epi16(static_cast<short>(packed >> 16));
      const auto at = static_cast<__mmask32>(1u << lane);
      other = _mm512_mask_mov_epi16(other, at, seenOther);
      same = _mm512_mask_mov_epi16(same, at, seenSame);
    }
    if (!found) break;
    __m512i result = other;
    if constexpr (kReadsPrevious) {
      const __mmask32 moves = _mm512_test_epi16_mask(other, other);
      // Only lanes whose two results differ ask whether they repeat.
      const __mmask32 asked = _mm512_cmpneq_epi16_mask(other, same);
      result = _mm512_mask_mov_epi16(other, repeatsOf(units, other, moves, asked, last), same);
      // The last unit kept moves to the result after another unit of every unit that has one.
      const std::uint32_t moved = _cvtmask32_u32(moves);
      if (moved != 0) last = packedResults[p[31 - __builtin_clz(moved)]] & 0xFFFF;
    }
    const __mmask32 keep = _mm512_test_epi16_mask(result, result);
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(keep, result));
    out += __builtin_popcount(_cvtmask32_u32(keep));
  }
  return {p, out, last};
}

}  // namespace

Step settled(bool readsPrevious, const std::uint32_t* packedResults, std::uint32_t facts,
             const char16_t* p, const char16_t* end, char16_t* out) {
  return readsPrevious ? runSettled<true>(packedResults, facts, p, end, out)
                       : runSettled<false>(packedResults, facts, p, end, out);
}

}  // namespace nkb::wide

#endif
