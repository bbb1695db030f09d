/*
 * Filters a text, handed over as pieces in order, into one output buffer under a single validation
 * mode, and returns how many code units were kept. filterText turns the settings into a mode
 * object, and BuiltInRun chooses the loop that runs it: shuffled block writes where they are asked
 * for and the processor has them, the portable loop otherwise. IP addresses and custom rule sets
 * bypass that choice and have their own passes. The pieces share one write position, so the output
 * is contiguous whatever the split.
 */
#include "keyboard/validation/fast/WholeTextFilter.h"

#include <algorithm>

#include "keyboard/validation/CharacterClasses.h"
#include "keyboard/validation/fast/CustomRulesPass.h"
#include "keyboard/validation/fast/ModeRun.h"
#include "keyboard/validation/fast/OnePassModes.h"

namespace nkb {

namespace {

// Runs a built-in mode over the pieces, one after another.
template <class Mode>
std::int32_t runPortable(Mode mode, std::span<const std::u16string_view> pieces, char16_t* out) {
  char16_t* kept = out;
  for (std::u16string_view piece : pieces) {
    // The second argument tells the mode whether earlier pieces left any output: if the first
    // piece keeps nothing, the second is still run as the start of the text.
    kept = onepass::runMode(mode, kept != out, piece.data(), piece.data() + piece.size(), kept);
  }
  return static_cast<std::int32_t>(kept - out);
}

#if defined(NKB_SHUFFLED_WRITES)
// Call only after shuffledWritesAvailable() has said yes, since a processor without SSSE3 can't
// execute this code.
template <class Mode>
[[gnu::target("ssse3")]] std::int32_t runShuffled(Mode mode, bool wide,
                                                  std::span<const std::u16string_view> pieces,
                                                  char16_t* out) {
  char16_t* kept = out;
  for (std::u16string_view piece : pieces) {
    kept = onepass::runModeShuffled(mode, kept != out, wide, piece.data(),
                                    piece.data() + piece.size(), kept);
  }
  return static_cast<std::int32_t>(kept - out);
}
#endif

// Runs a built-in mode the way the settings ask, where the processor can.
class BuiltInRun {
 public:
  // Portable short-circuits the processor query; wide blocks need both Fastest and working
  // shuffles.
  explicit BuiltInRun(BlockWrites writes)
      : shuffled_(writes != BlockWrites::Portable && onepass::shuffledWritesAvailable()),
        wide_(shuffled_ && writes == BlockWrites::Fastest && wide::wideBlocksAvailable()) {}

  template <class Mode>
  std::int32_t operator()(Mode mode, std::span<const std::u16string_view> pieces,
                          char16_t* out) const {
#if defined(NKB_SHUFFLED_WRITES)
    if (shuffled_) return runShuffled(mode, wide_, pieces, out);
#endif
    return runPortable(mode, pieces, out);
  }

 private:
  // Must stay declared before wide_, whose initializer reads it: members are initialized in
  // declaration order.
  [[maybe_unused]] bool shuffled_;
  [[maybe_unused]] bool wide_;
};

// IPAddress: once nothing more can be kept, the pass ends.
std::int32_t runIpAddress(std::span<const std::u16string_view> pieces, char16_t* out) {
  // One mode object spans all pieces, so "19" followed by "2." is judged like "192.".
  onepass::IpAddressMode mode;
  char16_t* kept = out;
  for (std::u16string_view piece : pieces) {
    for (char16_t c : piece) {
      const onepass::Judged judged = mode(c);
      *kept = static_cast<char16_t>(judged.result);
      // The unit is already written; a keep of 0 leaves the position in place, so the next unit
      // overwrites it.
      kept += judged.keep;
      if (mode.full()) return static_cast<std::int32_t>(kept - out);
    }
  }
  return static_cast<std::int32_t>(kept - out);
}

}  // namespace

std::int32_t filterText(const FilterSettings& settings, std::span<const std::u16string_view> pieces,
                        char16_t* out, FilterScratch& scratch) {
  const bool dropLineBreaks = settings.lineType != NKB_LINE_TYPE_MULTI_LINE_NEWLINE;
  // Either position being 0 is enough: caret 3 with selection start 0 gives true.
  const bool minusAnywhere = settings.caretPosition == 0 || settings.selectionStartPosition == 0;
  using namespace onepass;
  const BuiltInRun run(settings.blockWrites);
  if (!settings.validation) return 0;  // an unknown mode drops every code unit
  switch (*settings.validation) {
    case NKB_VALIDATION_NONE:
      return dropLineBreaks ? run(NoneMode<true>{}, pieces, out)
                            : run(NoneMode<false>{}, pieces, out);
    case NKB_VALIDATION_CUSTOM:
      // Without a rule set, Custom filters exactly as None does.
      if (!settings.ruleSet) {
        return dropLineBreaks ? run(NoneMode<true>{}, pieces, out)
                              : run(NoneMode<false>{}, pieces, out);
      }
      return runCustomRules(*settings.ruleSet, dropLineBreaks, pieces, out, scratch,
                            settings.blockWrites);
    // The remaining modes never keep CR, LF or NUL, whatever the line type.
    case NKB_VALIDATION_INTEGER:
      return run(NumericMode<Separator::None>{minusAnywhere}, pieces, out);
    case NKB_VALIDATION_DECIMAL:
      return run(NumericMode<Separator::Either>{minusAnywhere}, pieces, out);
    case NKB_VALIDATION_DECIMAL_POINT:
      return run(NumericMode<Separator::FullStop>{minusAnywhere}, pieces, out);
    case NKB_VALIDATION_ALPHANUMERIC:
      return run(AlphanumericMode{}, pieces, out);
    case NKB_VALIDATION_NAME:
      return run(NameMode{}, pieces, out);
    case NKB_VALIDATION_EMAIL_ADDRESS:
      return run(EmailMode{}, pieces, out);
    case NKB_VALIDATION_IP_ADDRESS:
      return runIpAddress(pieces, out);
    case NKB_VALIDATION_SENTENCE:
      return dropLineBreaks ? run(SentenceMode<true>{}, pieces, out)
                            : run(SentenceMode<false>{}, pieces, out);
  }
  // Reached only by a mode value that matches no case; nothing is kept.
  return 0;
}

}  // namespace nkb
