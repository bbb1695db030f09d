#include "keyboard/validation/WholeTextFilter.h"

#include <algorithm>

#include "keyboard/validation/CharacterClasses.h"
#include "keyboard/validation/CompiledRuleSet.h"
#include "keyboard/validation/NKBCharacterValidator.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "keyboard/validation/OnePassModes.h"
#include "keyboard/validation/RuleEvaluation.h"

namespace nkb {

namespace {

using onepass::Judged;

// Runs a built-in mode over the pieces: its first judgement until something is kept, then
// sixteen units at a time, or one by one where the mode leaves a block to its steady judgement.
// Every result is written, and kept by moving past it; the write stays inside `out` because
// fewer code units are kept than read.
template <class Mode>
std::int32_t run(Mode mode, std::span<const std::u16string_view> pieces, char16_t* out) {
  char16_t* kept = out;
  const auto judgeEach = [&mode, &kept](const char16_t* p, const char16_t* end) {
    for (; p != end; ++p) {
      const Judged judged = mode(*p);
      *kept = static_cast<char16_t>(judged.result);
      kept += judged.keep;
    }
  };
  for (std::u16string_view piece : pieces) {
    const char16_t* p = piece.data();
    const char16_t* const end = p + piece.size();
    for (; p != end && kept == out; ++p) {
      const Judged judged = mode.first(*p);
      *kept = static_cast<char16_t>(judged.result);
      kept += judged.keep;
    }
    for (; end - p >= onepass::UnitBlock::kSize; p += onepass::UnitBlock::kSize) {
      if (!mode.block(onepass::UnitBlock(p), p, kept)) judgeEach(p, p + onepass::UnitBlock::kSize);
    }
    judgeEach(p, end);
  }
  return static_cast<std::int32_t>(kept - out);
}

// IPAddress keeps at most four groups of three digits and three full stops, so once the output
// holds three full stops and a full last group, nothing more can be kept and the pass ends.
std::int32_t runIpAddress(std::span<const std::u16string_view> pieces, char16_t* out) {
  std::int32_t n = 0;
  std::int32_t lastFullStop = -1;
  std::int32_t fullStops = 0;
  for (std::u16string_view piece : pieces) {
    for (char16_t c : piece) {
      // With no full stop yet, n - 1 - lastFullStop is n: the first group is the whole text.
      const std::int32_t groupLength = n - 1 - lastFullStop;
      if (onepass::isDigitUnit(c)) {
        if (groupLength < 3) out[n++] = c;
      } else if (c == u'.') {
        const bool kept = lastFullStop < 0 ? n > 0 : groupLength > 0 && fullStops < 3;
        if (kept) {
          lastFullStop = n;
          ++fullStops;
          out[n++] = c;
        }
      }
      if (fullStops == 3 && n - 1 - lastFullStop >= 3) return n;
    }
  }
  return n;
}

// Runs custom rules, which are judged with the position n.
template <class Mode>
std::int32_t runCustomMode(Mode mode, std::span<const std::u16string_view> pieces, char16_t* out) {
  std::int32_t n = 0;
  for (std::u16string_view piece : pieces) {
    for (char16_t c : piece) {
      const char16_t result = mode(c, n);
      out[n] = result;
      n += result != 0;
    }
  }
  return n;
}

// Custom rules through their rearranged form. A code unit's decision stands until the position
// or its count reaches a limit, so it is looked up per code unit rather than made again; only the
// same-as-previous test is made each time, by choosing between the decision's two results.
template <bool kDropLineBreaks, bool kCountsOccurrences, bool kReadsPrevious>
struct CompiledRulesMode {
  const CompiledRuleSet& rules;
  std::int32_t* counts;
  FilterScratch::Decision* decisions;
  std::vector<char16_t>& decided;
  std::int32_t last = -1;  // the last code unit kept; -1 before the first

  char16_t operator()(char16_t c, std::int32_t n) {
    if (kDropLineBreaks && ((c == u'\r') | (c == u'\n'))) return 0;
    const std::int32_t count = kCountsOccurrences ? counts[c] : 0;
    FilterScratch::Decision& decision = decisions[c];
    // A reset entry has a position limit of 0, so it always reads as no decision.
    if ((n >= decision.positionLimit) | (kCountsOccurrences && count >= decision.countLimit))
        [[unlikely]] {
      if (decision.positionLimit == 0) decided.push_back(c);
      const auto made = rules.decide(c, n, count);
      // A limit of 0 would read as no decision; positions and counts are never below 0.
      decision = {std::max(made.positionLimit, 1), made.countLimit, made.afterSame,
                  made.afterOther};
    }
    char16_t result = decision.afterOther;
    if constexpr (kReadsPrevious) {
      // Whether c repeats the last unit kept is not predictable, so the selections are written
      // for conditional moves, and so that the next unit waits only for them.
      const std::int32_t afterSame = decision.afterSame;
      const std::int32_t afterOther = decision.afterOther;
      const std::int32_t lastIfSame = afterSame != 0 ? afterSame : c;
      const std::int32_t lastIfOther = afterOther != 0 ? afterOther : last;
      const bool same = __builtin_expect_with_probability(last == c, 1, 0.5);
      result = static_cast<char16_t>(same ? afterSame : afterOther);
      last = same ? lastIfSame : lastIfOther;
    }
    if constexpr (kCountsOccurrences) counts[result] += result != 0;
    return result;
  }
};

// Custom rules evaluated one by one, for rule sets too large to rearrange.
template <bool kDropLineBreaks>
struct RuleByRuleMode {
  const NKBCharacterValidator& ruleSet;
  std::int32_t* counts;
  const char16_t* out;

  char16_t operator()(char16_t c, std::int32_t n) {
    if (kDropLineBreaks && ((c == u'\r') | (c == u'\n'))) return 0;
    const char16_t result = applyRules(ruleSet, c, AcceptedText{out, n, n, counts});
    counts[result] += result != 0;
    return result;
  }
};

template <bool kDropLineBreaks, bool kCountsOccurrences, bool kReadsPrevious>
std::int32_t runCompiled(const CompiledRuleSet& rules, std::span<const std::u16string_view> pieces,
                         char16_t* out, FilterScratch& scratch) {
  using Mode = CompiledRulesMode<kDropLineBreaks, kCountsOccurrences, kReadsPrevious>;
  return runCustomMode(
      Mode{rules, scratch.occurrences.data(), scratch.decisions.data(), scratch.decided}, pieces,
      out);
}

template <bool kDropLineBreaks>
std::int32_t runCompiled(const CompiledRuleSet& rules, std::span<const std::u16string_view> pieces,
                         char16_t* out, FilterScratch& scratch) {
  scratch.decisions.resize(0x10000);
  // Room for every code unit, so that recording one never allocates (nor throws) mid-pass and
  // every decision made is reset below.
  scratch.decided.reserve(0x10000);
  std::int32_t n = 0;
  if (rules.countsOccurrences()) {
    n = rules.readsPrevious()
            ? runCompiled<kDropLineBreaks, true, true>(rules, pieces, out, scratch)
            : runCompiled<kDropLineBreaks, true, false>(rules, pieces, out, scratch);
  } else {
    n = rules.readsPrevious()
            ? runCompiled<kDropLineBreaks, false, true>(rules, pieces, out, scratch)
            : runCompiled<kDropLineBreaks, false, false>(rules, pieces, out, scratch);
  }
  for (char16_t c : scratch.decided) scratch.decisions[c] = {};
  scratch.decided.clear();
  return n;
}

std::int32_t runCustom(bool dropLineBreaks, const NKBCharacterValidator& ruleSet,
                       std::span<const std::u16string_view> pieces, char16_t* out,
                       FilterScratch& scratch) {
  scratch.occurrences.resize(0x10000, 0);
  std::int32_t n = 0;
  if (const CompiledRuleSet* compiled = ruleSet.compiled()) {
    n = dropLineBreaks ? runCompiled<true>(*compiled, pieces, out, scratch)
                       : runCompiled<false>(*compiled, pieces, out, scratch);
  } else {
    std::int32_t* counts = scratch.occurrences.data();
    n = dropLineBreaks ? runCustomMode(RuleByRuleMode<true>{ruleSet, counts, out}, pieces, out)
                       : runCustomMode(RuleByRuleMode<false>{ruleSet, counts, out}, pieces, out);
  }
  // Back to all zeros, touching only what this pass counted.
  for (std::int32_t i = 0; i < n; ++i) scratch.occurrences[out[i]] = 0;
  return n;
}

}  // namespace

std::int32_t filterText(const FilterSettings& settings, std::span<const std::u16string_view> pieces,
                        char16_t* out, FilterScratch& scratch) {
  const bool dropLineBreaks =
      settings.lineType != static_cast<std::int32_t>(LineType::MultiLineNewline);
  const bool minusAnywhere = settings.caretPosition == 0 || settings.selectionStartPosition == 0;
  using namespace onepass;
  switch (static_cast<CharacterValidation>(settings.validation)) {
    case CharacterValidation::None:
      return dropLineBreaks ? run(NoneMode<true>{}, pieces, out)
                            : run(NoneMode<false>{}, pieces, out);
    case CharacterValidation::Custom:
      if (!settings.ruleSet) {
        return dropLineBreaks ? run(NoneMode<true>{}, pieces, out)
                              : run(NoneMode<false>{}, pieces, out);
      }
      return runCustom(dropLineBreaks, *settings.ruleSet, pieces, out, scratch);
    // The remaining modes never keep CR, LF or NUL, whatever the line type.
    case CharacterValidation::Integer:
      return run(NumericMode<Separator::None>{minusAnywhere}, pieces, out);
    case CharacterValidation::Decimal:
      return run(NumericMode<Separator::Either>{minusAnywhere}, pieces, out);
    case CharacterValidation::DecimalPoint:
      return run(NumericMode<Separator::FullStop>{minusAnywhere}, pieces, out);
    case CharacterValidation::Alphanumeric:
      return run(AlphanumericMode{}, pieces, out);
    case CharacterValidation::Name:
      return run(NameMode{}, pieces, out);
    case CharacterValidation::EmailAddress:
      return run(EmailMode{}, pieces, out);
    case CharacterValidation::IPAddress:
      return runIpAddress(pieces, out);
    case CharacterValidation::Sentence:
      return dropLineBreaks ? run(SentenceMode<true>{}, pieces, out)
                            : run(SentenceMode<false>{}, pieces, out);
  }
  return 0;  // unknown modes drop every code unit
}

}  // namespace nkb
