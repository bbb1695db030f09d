#include "keyboard/validation/fast/WholeTextFilter.h"

#include <algorithm>

#include "keyboard/validation/CharacterClasses.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "keyboard/validation/fast/CustomRulesPass.h"
#include "keyboard/validation/fast/OnePassModes.h"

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
      return runCustomRules(*settings.ruleSet, dropLineBreaks, pieces, out, scratch);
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
