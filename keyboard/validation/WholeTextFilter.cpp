#include "keyboard/validation/WholeTextFilter.h"

#include "keyboard/validation/CharacterClasses.h"
#include "keyboard/validation/CompiledRuleSet.h"
#include "keyboard/validation/NKBCharacterValidator.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "keyboard/validation/RuleEvaluation.h"

namespace nkb {

namespace {

// Each mode below is a function object called with the code unit, the output so far and its
// length n (which is also the code unit's position); it returns the result and updates what it
// keeps about the output when the result is kept.

struct KeepAll {
  char16_t operator()(char16_t c, const char16_t*, std::int32_t) const { return c; }
};

enum class Separator { None, Either, FullStop };

template <Separator kSeparator>
struct NumericMode {
  // A minus sign is kept anywhere while the caret, or the selection start, is at 0.
  bool minusAnywhere = false;
  bool separatorKept = false;

  char16_t operator()(char16_t c, const char16_t*, std::int32_t n) {
    if (isDigit(c)) return c;
    if (c == u'-') return n == 0 || minusAnywhere ? c : 0;
    if constexpr (kSeparator != Separator::None) {
      if (c == u'.' || c == u',') {
        if (separatorKept) return 0;
        separatorKept = true;
        return kSeparator == Separator::FullStop ? u'.' : c;
      }
    }
    return 0;
  }
};

struct AlphanumericMode {
  char16_t operator()(char16_t c, const char16_t*, std::int32_t) const {
    return (characterClasses(c) & (kAsciiLetter | kDigit)) ? c : 0;
  }
};

struct NameMode {
  bool apostropheKept = false;

  char16_t operator()(char16_t c, const char16_t* out, std::int32_t n) {
    const char16_t before = n > 0 ? out[n - 1] : u'\0';
    const bool afterGap = before == u' ' || before == u'\'';
    if (isAsciiLetter(c)) {  // the cased letters
      if (c >= u'a' && (n == 0 || before == u' ')) return toUpperAscii(c);
      if (c <= u'Z' && n > 0 && !afterGap) return toLowerAscii(c);
      return c;
    }
    if (c == u'\'') {
      if (apostropheKept || afterGap) return 0;
      apostropheKept = true;
      return c;
    }
    if (c == u' ') return afterGap ? 0 : c;
    return 0;
  }
};

struct EmailMode {
  bool atKept = false;

  char16_t operator()(char16_t c, const char16_t* out, std::int32_t n) {
    if (characterClasses(c) & (kLetter | kDigit | kEmailSpecial)) return c;
    if (c == u'@') {
      if (atKept) return 0;
      atKept = true;
      return c;
    }
    if (c == u'.') return n > 0 && out[n - 1] == u'.' ? 0 : c;
    return 0;
  }
};

struct IpAddressMode {
  std::int32_t lastFullStop = -1;
  std::int32_t fullStops = 0;

  char16_t operator()(char16_t c, const char16_t*, std::int32_t n) {
    if (isDigit(c)) {
      const std::int32_t groupLength = lastFullStop < 0 ? n : n - 1 - lastFullStop;
      return groupLength < 3 ? c : 0;
    }
    if (c == u'.') {
      const bool kept = lastFullStop < 0 ? n > 0 : lastFullStop != n - 1 && fullStops < 3;
      if (!kept) return 0;
      lastFullStop = n;
      ++fullStops;
      return c;
    }
    return 0;
  }
};

struct SentenceMode {
  char16_t operator()(char16_t c, const char16_t* out, std::int32_t n) const {
    if (c < u'a' || c > u'z') return c;
    const bool startsSentence = n == 0 || (n > 1 && out[n - 1] == u' ' && out[n - 2] == u'.');
    return startsSentence ? toUpperAscii(c) : c;
  }
};

// Custom rules through their rearranged form; counts are kept only when a rule reads them.
struct CompiledRulesMode {
  const CompiledRuleSet& rules;
  std::int32_t* counts;  // null when no rule counts occurrences

  char16_t operator()(char16_t c, const char16_t* out, std::int32_t n) {
    const char16_t result = rules.decide(c, out, n, counts);
    if (counts && result != 0) ++counts[result];
    return result;
  }
};

// Custom rules evaluated one by one, for rule sets too large to rearrange.
struct RuleByRuleMode {
  const NKBCharacterValidator& ruleSet;
  std::int32_t* counts;

  char16_t operator()(char16_t c, const char16_t* out, std::int32_t n) {
    const char16_t result = applyRules(ruleSet, c, AcceptedText{out, n, n, counts});
    if (result != 0) ++counts[result];
    return result;
  }
};

template <bool kDropLineBreaks, class Mode>
std::int32_t run(Mode mode, std::span<const std::u16string_view> pieces, char16_t* out) {
  std::int32_t n = 0;
  for (std::u16string_view piece : pieces) {
    for (char16_t c : piece) {
      char16_t result;
      if (kDropLineBreaks && (c == u'\r' || c == u'\n')) {
        result = 0;
      } else {
        result = mode(c, out, n);
      }
      // Written unconditionally and kept by counting: out[n] is inside the buffer because n never
      // exceeds the number of code units read before this one.
      out[n] = result;
      n += result != 0;
    }
  }
  return n;
}

template <class Mode>
std::int32_t run(bool dropLineBreaks, Mode mode, std::span<const std::u16string_view> pieces,
                 char16_t* out) {
  return dropLineBreaks ? run<true>(mode, pieces, out) : run<false>(mode, pieces, out);
}

std::int32_t runCustom(bool dropLineBreaks, const NKBCharacterValidator& ruleSet,
                       std::span<const std::u16string_view> pieces, char16_t* out,
                       std::vector<std::int32_t>& occurrences) {
  const CompiledRuleSet* compiled = ruleSet.compiled();
  const bool needsCounts = !compiled || compiled->countsOccurrences();
  if (needsCounts) occurrences.resize(0x10000, 0);
  std::int32_t* counts = needsCounts ? occurrences.data() : nullptr;
  const std::int32_t n =
      compiled ? run(dropLineBreaks, CompiledRulesMode{*compiled, counts}, pieces, out)
               : run(dropLineBreaks, RuleByRuleMode{ruleSet, counts}, pieces, out);
  // Back to all zeros, touching only what this pass counted.
  if (counts) {
    for (std::int32_t i = 0; i < n; ++i) counts[out[i]] = 0;
  }
  return n;
}

}  // namespace

std::int32_t filterText(const FilterSettings& settings, std::span<const std::u16string_view> pieces,
                        char16_t* out, std::vector<std::int32_t>& occurrences) {
  const bool dropLineBreaks =
      settings.lineType != static_cast<std::int32_t>(LineType::MultiLineNewline);
  const bool minusAnywhere = settings.caretPosition == 0 || settings.selectionStartPosition == 0;
  switch (static_cast<CharacterValidation>(settings.validation)) {
    case CharacterValidation::None:
      return run(dropLineBreaks, KeepAll{}, pieces, out);
    case CharacterValidation::Custom:
      if (!settings.ruleSet) return run(dropLineBreaks, KeepAll{}, pieces, out);
      return runCustom(dropLineBreaks, *settings.ruleSet, pieces, out, occurrences);
    case CharacterValidation::Integer:
      return run(dropLineBreaks, NumericMode<Separator::None>{minusAnywhere}, pieces, out);
    case CharacterValidation::Decimal:
      return run(dropLineBreaks, NumericMode<Separator::Either>{minusAnywhere}, pieces, out);
    case CharacterValidation::DecimalPoint:
      return run(dropLineBreaks, NumericMode<Separator::FullStop>{minusAnywhere}, pieces, out);
    case CharacterValidation::Alphanumeric:
      return run(dropLineBreaks, AlphanumericMode{}, pieces, out);
    case CharacterValidation::Name:
      return run(dropLineBreaks, NameMode{}, pieces, out);
    case CharacterValidation::EmailAddress:
      return run(dropLineBreaks, EmailMode{}, pieces, out);
    case CharacterValidation::IPAddress:
      return run(dropLineBreaks, IpAddressMode{}, pieces, out);
    case CharacterValidation::Sentence:
      return run(dropLineBreaks, SentenceMode{}, pieces, out);
  }
  return 0;  // unknown modes drop every code unit
}

}  // namespace nkb
