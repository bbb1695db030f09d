#pragma once

// The built-in modes as judgements over the output kept so far, for the one-pass filter. Each
// mode is a function object with
//   first(c):      the judgement while nothing has been kept yet (the position is 0);
//   operator()(c): the judgement once something has been kept;
//   block(units, p): the steady judgement of the sixteen units at p at once, as a
//                  BlockJudgement (which the caller writes), or unjudged() when the mode leaves
//                  these units to operator() one by one;
//   wideBlocks(p, end, out): its blocks of sixty-four judged from p by its function in
//                  WideBlocks.h, called only where those exist (modes without one leave out the
//                  member);
//   facts(), setFacts(bits): what it remembers of the output, as bits, so that a pass can be
//                  saved and resumed (equal facts judge the rest of a text alike).
// What a mode remembers of the output is reduced to the few facts that its rules ask (whether it
// ends in a gap or a full stop, whether a separator or an at sign is in it), so that judgements
// carry little from one code unit to the next.
//
// The judgements are arithmetic on booleans and masks rather than branches: a text full of
// separators would otherwise mispredict every few code units.

#include <bit>
#include <cstdint>

#include "keyboard/validation/CharacterClasses.h"
#include "keyboard/validation/fast/UnitBlock.h"
#include "keyboard/validation/fast/WideBlocks.h"

namespace nkb::onepass {

// Held in full registers: packed into one, the pair costs more to take apart than to judge.
struct Judged {
  std::uint32_t result;
  std::uint32_t keep;  // 1 or 0
};

// All ones when `condition` holds, else 0.
inline char16_t mask(bool condition) {
  return static_cast<char16_t>(-static_cast<int>(condition));
}
// Flipping the 0x20 bit re-cases an ASCII letter.
inline char16_t recased(char16_t c, bool recase) {
  return c ^ (mask(recase) & 0x20);
}

inline bool isDigitUnit(char16_t c) {
  return static_cast<char16_t>(c - u'0') < 10;
}
inline bool isLowerUnit(char16_t c) {
  return static_cast<char16_t>(c - u'a') < 26;
}
inline bool isUpperUnit(char16_t c) {
  return static_cast<char16_t>(c - u'A') < 26;
}
inline bool isLineBreak(char16_t c) {
  return (c == u'\r') | (c == u'\n');
}

// Sixteen units judged at once: `units` (the input, or the input with units replaced) are
// written where `keep` has their bit, each with its 0x20 bit flipped where `flip` has its bit.
struct BlockJudgement {
  UnitBlock units;
  std::uint32_t keep;
  std::uint32_t flip;
  bool judged;
};
inline BlockJudgement judged(const UnitBlock& units, std::uint32_t keep, std::uint32_t flip = 0) {
  return {units, keep, flip, true};
}
inline BlockJudgement unjudged(const UnitBlock& units) {
  return {units, 0, 0, false};
}

// The lowest set bit of a mask.
inline std::uint32_t lowest(std::uint32_t bits) {
  return bits & (0u - bits);
}

// None keeps everything but NUL, and CR and LF under the line rule.
template <bool kDropLineBreaks>
struct NoneMode {
  std::uint32_t facts() const { return 0; }
  void setFacts(std::uint32_t /*bits*/) {}
  wide::Step wideBlocks(const char16_t* p, const char16_t* end, char16_t* out) const {
    return wide::none(kDropLineBreaks, p, end, out);
  }
  Judged first(char16_t c) { return (*this)(c); }
  Judged operator()(char16_t c) const {
    const bool keep = (c != 0) & !(kDropLineBreaks & isLineBreak(c));
    return {c, keep};
  }
  BlockJudgement block(const UnitBlock& units, const char16_t* /*p*/) const {
    std::uint32_t drop = 0;
    if (units.inRange(0, u'\r').bits() != 0) {
      drop = kDropLineBreaks ? (units.equal(0) | units.equal(u'\r') | units.equal(u'\n')).bits()
                             : units.equal(0).bits();
    }
    return judged(units, ~drop & UnitBlock::kAll);
  }
};

struct AlphanumericMode {
  std::uint32_t facts() const { return 0; }
  void setFacts(std::uint32_t /*bits*/) {}
  wide::Step wideBlocks(const char16_t* p, const char16_t* end, char16_t* out) const {
    return wide::alphanumeric(p, end, out);
  }
  Judged first(char16_t c) { return (*this)(c); }
  Judged operator()(char16_t c) const {
    const bool lower = isLowerUnit(c);
    const bool upper = isUpperUnit(c);
    const bool keep = lower | upper | isDigitUnit(c);
    return {c, keep};
  }
  BlockJudgement block(const UnitBlock& units, const char16_t* /*p*/) const {
    const std::uint32_t keep =
        (units.inRange(u'a', u'z') | units.inRange(u'A', u'Z') | units.inRange(u'0', u'9')).bits();
    return judged(units, keep);
  }
};

enum class Separator { None, Either, FullStop };

// Integer, Decimal and DecimalPoint. A minus sign is kept at position 0, and anywhere while the
// caret or the selection start is at 0.
template <Separator kSeparator>
struct NumericMode {
  bool minusAnywhere = false;
  bool separatorKept = false;

  std::uint32_t facts() const { return separatorKept; }
  void setFacts(std::uint32_t bits) { separatorKept = bits & 1; }
  wide::Step wideBlocks(const char16_t* p, const char16_t* end, char16_t* out) {
    const wide::Step step =
        wide::numeric(static_cast<int>(kSeparator), minusAnywhere, facts(), p, end, out);
    setFacts(step.facts);
    return step;
  }
  Judged first(char16_t c) { return judge(c, true); }
  Judged operator()(char16_t c) { return judge(c, minusAnywhere); }

  BlockJudgement block(const UnitBlock& units, const char16_t* /*p*/) {
    std::uint32_t keep = minusAnywhere ? (units.inRange(u'0', u'9') | units.equal(u'-')).bits()
                                       : units.inRange(u'0', u'9').bits();
    if constexpr (kSeparator == Separator::None) {
      return judged(units, keep);
    } else {
      const std::uint32_t separators = (units.equal(u'.') | units.equal(u',')).bits();
      if (!separatorKept && separators != 0) {
        keep |= lowest(separators);  // only the first separator is kept
        separatorKept = true;
      }
      if constexpr (kSeparator == Separator::FullStop) {
        return judged(units.replaced(u',', u'.'), keep);
      } else {
        return judged(units, keep);
      }
    }
  }

 private:
  Judged judge(char16_t c, bool minusAllowed) {
    bool keep = isDigitUnit(c) | ((c == u'-') & minusAllowed);
    char16_t result = c;
    if constexpr (kSeparator != Separator::None) {
      const bool separator = (c == u'.') | (c == u',');
      keep |= separator & !separatorKept;
      separatorKept |= separator;  // kept now, or one was kept before
      if constexpr (kSeparator == Separator::FullStop) {
        result = c ^ ((c ^ u'.') & mask(separator));
      }
    }
    return {result, keep};
  }
};

// Name: ASCII letters re-cased so that each word starts with a capital, one apostrophe, single
// spaces. After the first kept code unit, what matters of the output is whether it ends in a gap
// (a space or the apostrophe, kept last), whether that gap is a space, and whether the
// apostrophe was used.
struct NameMode {
  bool gap = false;
  bool afterSpace = false;
  bool apostropheKept = false;

  std::uint32_t facts() const {
    return std::uint32_t{gap} | std::uint32_t{afterSpace} << 1 | std::uint32_t{apostropheKept} << 2;
  }
  void setFacts(std::uint32_t bits) {
    gap = bits & 1;
    afterSpace = (bits >> 1) & 1;
    apostropheKept = (bits >> 2) & 1;
  }
  wide::Step wideBlocks(const char16_t* p, const char16_t* end, char16_t* out) {
    const wide::Step step = wide::name(facts(), p, end, out);
    setFacts(step.facts);
    return step;
  }
  Judged first(char16_t c) {
    // At position 0 a lower-case letter is capitalised, and a space or the apostrophe is kept.
    const bool lower = isLowerUnit(c);
    const bool space = c == u' ';
    const bool apostrophe = c == u'\'';
    gap = space | apostrophe;
    afterSpace = space;
    apostropheKept = apostrophe;
    const bool keep = lower | isUpperUnit(c) | space | apostrophe;
    return {recased(c, lower), keep};
  }

  Judged operator()(char16_t c) {
    const bool lower = isLowerUnit(c);
    const bool upper = isUpperUnit(c);
    const bool letter = lower | upper;
    const bool space = c == u' ';
    const bool apostrophe = c == u'\'';
    const bool opensGap = space | (apostrophe & !apostropheKept);
    const bool keepGap = opensGap & !gap;
    // Lower-case after a space becomes upper-case; upper-case right after a letter, lower-case.
    const bool recase = (lower & afterSpace) | (upper & !gap);
    apostropheKept |= apostrophe & keepGap;
    afterSpace = (keepGap & space) | (!keepGap & !letter & afterSpace);
    // A letter closes a gap; a gap unit leaves the output ending in a gap, kept or not.
    gap = (gap | opensGap) & !letter;
    const bool keep = letter | keepGap;
    return {recased(c, recase), keep};
  }

  BlockJudgement block(const UnitBlock& units, const char16_t* /*p*/) {
    // Until the apostrophe is used, sixteen units holding one go one by one.
    if (!apostropheKept && units.equal(u'\'').bits() != 0) return unjudged(units);
    const std::uint32_t lower = units.inRange(u'a', u'z').bits();
    const std::uint32_t letters = (units.inRange(u'a', u'z') | units.inRange(u'A', u'Z')).bits();
    const std::uint32_t upper = letters & ~lower;
    const std::uint32_t spaces = units.equal(u' ').bits();
    // Here only spaces open a gap, and letters close it. The block is judged for both gaps it
    // may start with, and the one it has is chosen last: otherwise each block would wait for
    // the whole judgement of the one before it.
    struct Outcome {
      std::uint32_t keep;
      std::uint32_t flip;
      std::uint32_t gapAfter;
      std::uint32_t afterSpaceAfter;
    };
    const auto judgeFrom = [&](bool gapBefore, bool spacedBefore) {
      const std::uint32_t gaps = carryForward(spaces, letters | spaces, gapBefore);
      const std::uint32_t gapped = gaps & UnitBlock::kAll;
      const std::uint32_t keptSpaces = spaces & ~gapped;
      const std::uint32_t spaced = carryForward(keptSpaces, letters | keptSpaces, spacedBefore);
      return Outcome{letters | keptSpaces, ((lower & spaced) | (upper & ~gapped)) & UnitBlock::kAll,
                     (gaps >> UnitBlock::kSize) & 1, (spaced >> UnitBlock::kSize) & 1};
    };
    const Outcome open = judgeFrom(true, afterSpace);
    const Outcome closed = judgeFrom(false, afterSpace);
    const Outcome& outcome = gap ? open : closed;
    gap = outcome.gapAfter;
    afterSpace = outcome.afterSpaceAfter;
    return judged(units, outcome.keep, outcome.flip);
  }
};

// EmailAddress: letters, digits, the special characters, one at sign, and full stops that do
// not follow a full stop.
struct EmailMode {
  bool atKept = false;
  bool afterFullStop = false;

  std::uint32_t facts() const { return std::uint32_t{atKept} | std::uint32_t{afterFullStop} << 1; }
  void setFacts(std::uint32_t bits) {
    atKept = bits & 1;
    afterFullStop = (bits >> 1) & 1;
  }
  wide::Step wideBlocks(const char16_t* p, const char16_t* end, char16_t* out) {
    const wide::Step step = wide::email(facts(), p, end, out);
    setFacts(step.facts);
    return step;
  }
  Judged first(char16_t c) { return (*this)(c); }
  Judged operator()(char16_t c) {
    const bool plain = (characterClasses(c) & (kLetter | kDigit | kEmailSpecial)) != 0;
    const bool at = c == u'@';
    const bool fullStop = c == u'.';
    const bool keepOther = plain | (at & !atKept);
    atKept |= at;
    const bool keep = keepOther | (fullStop & !afterFullStop);
    // A full stop leaves the output ending in one, kept or not; any other kept unit does not.
    afterFullStop = fullStop | (afterFullStop & !keepOther);
    return {c, keep};
  }

  BlockJudgement block(const UnitBlock& units, const char16_t* p) {
    // Among ASCII, the letters, digits and special characters are the printable units but for
    // thirteen: " ( ) , . : ; < > @ [ \ ]
    const std::uint32_t printable = units.inRange(u'!', u'~').bits();
    const std::uint32_t excluded =
        (units.equal(u'"') | units.inRange(u'(', u')') | units.equal(u',') | units.equal(u'.') |
         units.inRange(u':', u'<') | units.equal(u'>') | units.equal(u'@') |
         units.inRange(u'[', u']'))
            .bits();
    std::uint32_t plain = printable & ~excluded;
    // Outside ASCII only letters are plain, looked up one by one.
    for (std::uint32_t other = units.inRange(0x80, 0xFFFF).bits(); other != 0; other &= other - 1) {
      const int i = std::countr_zero(other);
      if (characterClasses(p[i]) & kLetter) plain |= 1u << i;
    }
    std::uint32_t keptAt = 0;
    if (!atKept) {
      keptAt = lowest(units.equal(u'@').bits());
      atKept = keptAt != 0;
    }
    const std::uint32_t keepOther = plain | keptAt;
    const std::uint32_t fullStops = units.equal(u'.').bits();
    const std::uint32_t ends = carryForward(fullStops, fullStops | keepOther, afterFullStop);
    const std::uint32_t keptFullStops = fullStops & ~ends;
    afterFullStop = (ends >> UnitBlock::kSize) & 1;
    return judged(units, keepOther | keptFullStops);
  }
};

// Sentence keeps everything but NUL (and line breaks under the line rule); a lower-case ASCII
// letter at the start, or after a full stop and a space, is upper-cased.
template <bool kDropLineBreaks>
struct SentenceMode {
  bool afterFullStop = false;
  bool afterFullStopAndSpace = false;

  std::uint32_t facts() const {
    return std::uint32_t{afterFullStop} | std::uint32_t{afterFullStopAndSpace} << 1;
  }
  void setFacts(std::uint32_t bits) {
    afterFullStop = bits & 1;
    afterFullStopAndSpace = (bits >> 1) & 1;
  }
  wide::Step wideBlocks(const char16_t* p, const char16_t* end, char16_t* out) {
    const wide::Step step = wide::sentence(kDropLineBreaks, facts(), p, end, out);
    setFacts(step.facts);
    return step;
  }
  Judged first(char16_t c) { return judge(c, true); }
  Judged operator()(char16_t c) { return judge(c, afterFullStopAndSpace); }

  BlockJudgement block(const UnitBlock& units, const char16_t* /*p*/) {
    // Sixteen units that keep everything: the output's last two units are the input's.
    if (units.inRange(0, u'\r').bits() != 0) {
      const std::uint32_t drop =
          kDropLineBreaks ? (units.equal(0) | units.equal(u'\r') | units.equal(u'\n')).bits()
                          : units.equal(0).bits();
      if (drop != 0) return unjudged(units);
    }
    const std::uint32_t fullStops = units.equal(u'.').bits();
    const std::uint32_t fullStopBefore = (fullStops << 1) | std::uint32_t{afterFullStop};
    const std::uint32_t spacedAfter = units.equal(u' ').bits() & fullStopBefore;
    const std::uint32_t spacedBefore = (spacedAfter << 1) | std::uint32_t{afterFullStopAndSpace};
    afterFullStop = (fullStops >> (UnitBlock::kSize - 1)) & 1;
    afterFullStopAndSpace = (spacedAfter >> (UnitBlock::kSize - 1)) & 1;
    const std::uint32_t flip = units.inRange(u'a', u'z').bits() & spacedBefore & UnitBlock::kAll;
    return judged(units, UnitBlock::kAll, flip);
  }

 private:
  Judged judge(char16_t c, bool startsSentence) {
    const bool keep = (c != 0) & !(kDropLineBreaks & isLineBreak(c));
    const bool fullStopAndSpace = (c == u' ') & afterFullStop;
    afterFullStopAndSpace = keep ? fullStopAndSpace : afterFullStopAndSpace;
    afterFullStop = keep ? c == u'.' : afterFullStop;
    return {recased(c, isLowerUnit(c) & startsSentence), keep};
  }
};

// IPAddress keeps at most four groups of three digits and three full stops. What matters of the
// output is how many full stops it holds and how long its last group is (with no full stop yet,
// the first group is the whole output). Once it holds three full stops and a full last group,
// nothing more can be kept.
struct IpAddressMode {
  std::int32_t groupLength = 0;
  std::int32_t fullStops = 0;

  bool full() const { return fullStops == 3 && groupLength >= 3; }
  Judged operator()(char16_t c) {
    if (isDigitUnit(c)) {
      const bool keep = groupLength < 3;
      groupLength += keep;
      return {c, keep};
    }
    // The first full stop needs a group before it, a later one a non-empty group.
    const bool keep = c == u'.' && groupLength > 0 && fullStops < 3;
    fullStops += keep;
    groupLength = keep ? 0 : groupLength;
    return {c, keep};
  }
};

}  // namespace nkb::onepass
