// Whole-text validation in every mode at 1k to 1M code units, and the incremental validation of
// one keystroke in such a text (BM_Keystroke). Each figure comes with a memcpy of
// the same UTF-16 buffer measured in the same run ("memcpy_us"), and the ratio between the two
// ("x_memcpy"), so that the cost per code unit can be read against the memory bandwidth. Both are
// thread CPU times; the per-code-unit cost is "ns_per_unit".

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "keyboard/validation/IncrementalValidator.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "platform/json/NlohmannJsonReader.h"

namespace {

// Thread CPU time, so that both figures of a ratio are measured alike on a busy machine.
double cpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// A text of `length` code units made by repeating `pattern`.
std::u16string repeated(std::u16string_view pattern, std::size_t length) {
  std::u16string text;
  text.reserve(length);
  while (text.size() < length) {
    text.append(pattern.substr(0, std::min(pattern.size(), length - text.size())));
  }
  return text;
}

// Texts that make each mode work: separators, minus signs, apostrophes, full stops, at signs,
// digits, mixed case and letters outside ASCII.
std::u16string_view patternFor(nkb::ValidationMode mode) {
  switch (mode.value_or(NKB_VALIDATION_NONE)) {
    case NKB_VALIDATION_INTEGER:
    case NKB_VALIDATION_DECIMAL:
    case NKB_VALIDATION_DECIMAL_POINT:
      return u"12,5.30-4x 7.1,0--98.6";
    case NKB_VALIDATION_ALPHANUMERIC:
      return u"abc-123 DEF_456 \u00e9t\u00e9 g7h8!";
    case NKB_VALIDATION_NAME:
      return u"john o'neil  MARY-ANN d'arcy ''z \u00e9mile ";
    case NKB_VALIDATION_EMAIL_ADDRESS:
      return u"a.b..c@d@ex.com!#$ j\u00f6rg .. x y+z@w";
    case NKB_VALIDATION_IP_ADDRESS:
      return u"192.168..1.2345.6";
    case NKB_VALIDATION_SENTENCE:
      return u"hello. world. this is.  a test.x y. \u00e9t\u00e9. ";
    case NKB_VALIDATION_CUSTOM:
      return u"aab.c..d 1223334444 xyz. \u00e9..!";
    default:
      return u"Mixed text\r\nwith 123, lines. and @ signs \u00e9\U0001F600\n";
  }
}

// Occurrence and position conditions: at most two of each digit, one full stop, the first code
// unit upper-cased, letters and digits and spaces kept, the rest dropped. With `dropRepeats`,
// repeated letters are dropped too: whether a unit repeats the last one kept is then asked of
// every letter, and follows the text.
std::string customRules(bool dropRepeats) {
  std::string rules = R"({"otherCharacterAction": 1, "rules": [
    {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 48, "conditionIntValue2": 57},
                    {"conditionOperator": 18, "conditionIntValue2": 2}], "action": 1},
    {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 46},
                    {"conditionOperator": 17, "conditionIntValue2": 0}], "action": 1},
    {"conditions": [{"conditionOperator": 8, "conditionIntValue1": 0},
                    {"conditionOperator": 5, "conditionIntValue1": 97, "conditionIntValue2": 122}],
     "action": 2},)";
  if (dropRepeats) {
    rules += R"(
    {"conditions": [{"conditionOperator": 19},
                    {"conditionOperator": 3, "conditionIntValue1": 64}], "action": 1},)";
  }
  rules += R"(
    {"conditions": [{"conditionOperator": 7, "conditionStringValue": " .0123456789"}]},
    {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 97,
                     "conditionIntValue2": 122}]},
    {"conditions": [{"conditionOperator": 14, "conditionIntValue1": -1,
                     "conditionIntValue2": 2147483647},
                    {"conditionOperator": 4, "conditionIntValue1": 192}], "action": 3}
  ]})";
  return rules;
}

// The CPU time of one call: the mean over a batch of `calls` calls.
template <class Call>
double batchMicroseconds(Call&& call, int calls) {
  const double start = cpuMicroseconds();
  for (int i = 0; i < calls; ++i) call();
  return (cpuMicroseconds() - start) / calls;
}

// Calls to fill a batch of about two milliseconds, given the time of one.
int callsPerBatch(double microseconds) {
  return static_cast<int>(std::clamp(2000.0 / std::max(microseconds, 1e-3), 1.0, 1e6));
}

void BM_Validate(benchmark::State& state, nkb::ValidationMode mode, const std::string& rules) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::u16string text = repeated(patternFor(mode), length);
  NKBTextValidator validator;
  validator.setValidation(mode);
  validator.setLineType(NKB_LINE_TYPE_MULTI_LINE_SUBMIT);
  if (!rules.empty())
    validator.setValidator(
        NKBCharacterValidator::fromJSONText(rules, platform::NlohmannJsonReader()));
  const auto caret = static_cast<std::int32_t>(text.size());
  const auto validate = [&] {
    validator.validate(u"", text, caret, -1);
    benchmark::DoNotOptimize(validator.resultText().data());
  };
  std::vector<char16_t> target(text.size());
  const auto copy = [&] {
    std::memcpy(target.data(), text.data(), text.size() * sizeof(char16_t));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  };

  const double start = cpuMicroseconds();
  for (auto _ : state) validate();
  const double meanMicroseconds =
      (cpuMicroseconds() - start) / static_cast<double>(state.iterations());

  // The ratio compares like with like: batches of each alternate, so that both meet the same
  // machine, and each figure is its best batch.
  const int validateCalls = callsPerBatch(meanMicroseconds);
  const int copyCalls = callsPerBatch(batchMicroseconds(copy, 1));
  double validateMicroseconds = 1e300;
  double copyMicroseconds = 1e300;
  for (int round = 0; round < 7; ++round) {
    validateMicroseconds =
        std::min(validateMicroseconds, batchMicroseconds(validate, validateCalls));
    copyMicroseconds = std::min(copyMicroseconds, batchMicroseconds(copy, copyCalls));
  }

  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * length));
  state.counters["ns_per_unit"] = validateMicroseconds * 1000.0 / static_cast<double>(length);
  state.counters["memcpy_us"] = copyMicroseconds;
  state.counters["x_memcpy"] = validateMicroseconds / copyMicroseconds;
  state.counters["kept"] = static_cast<double>(validator.resultText().size());
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t length : {1'000, 10'000, 100'000, 1'000'000}) benchmark->Arg(length);
  benchmark->Unit(benchmark::kMicrosecond);
}

// The copy itself, at the same sizes, as a second reading of the baseline.
void BM_Memcpy(benchmark::State& state) {
  const std::u16string source(static_cast<std::size_t>(state.range(0)), u'x');
  std::vector<char16_t> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(char16_t));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size() * 2));
}

// One keystroke in a field of `length` code units that validation leaves as it is, at its end or
// in its middle, validated incrementally. Where the mode keeps a code unit there as typed, it is
// typed and then deleted (two edits; the figures are per edit); where it keeps none (a full
// IPAddress), the keystroke is refused, which brings the field back to where it was.
void BM_Keystroke(benchmark::State& state, nkb::ValidationMode mode, const std::string& rules) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const bool middle = state.range(1) != 0;
  std::shared_ptr<NKBCharacterValidator> ruleSet;
  if (!rules.empty())
    ruleSet = NKBCharacterValidator::fromJSONText(rules, platform::NlohmannJsonReader());
  NKBTextValidator whole;
  whole.setValidation(mode);
  whole.setLineType(NKB_LINE_TYPE_MULTI_LINE_SUBMIT);
  whole.setValidator(ruleSet);
  const auto validated = [&whole](std::u16string_view text) {
    whole.validate(u"", text, static_cast<std::int32_t>(text.size()), -1);
    return std::u16string(whole.resultText());
  };
  // The custom rules capitalise a letter at position 0 and drop capitals: a field that starts
  // with a letter changes with every validation, so this one starts with a space.
  const std::u16string_view lead = mode == NKB_VALIDATION_CUSTOM ? u" " : u"";
  std::u16string field(lead);
  field.append(repeated(patternFor(mode), length));
  const std::u16string before = validated(field);
  if (validated(before) != before) {
    state.SkipWithError("validation changes the field's text");
    return;
  }
  const std::size_t at = middle ? before.size() / 2 : before.size();
  std::u16string after;
  for (char16_t unit : std::u16string_view(u"a1A .x@")) {
    std::u16string typed = before;
    typed.insert(at, 1, unit);
    const std::u16string kept = validated(typed);
    if (kept == typed || (kept == before && after.empty())) after = std::move(typed);
    if (kept != before) break;
  }
  const bool refused = validated(after) == before;
  nkb::IncrementalValidator incremental;
  incremental.configure(mode, NKB_LINE_TYPE_MULTI_LINE_SUBMIT, ruleSet);
  const double wholeStart = cpuMicroseconds();
  incremental.validateAll(before, static_cast<std::int32_t>(before.size()), -1);
  const double wholeMicroseconds = cpuMicroseconds() - wholeStart;
  const auto position = static_cast<std::int32_t>(at);
  const nkb::TextEdit typing{position, position, std::u16string_view(after).substr(at, 1)};
  const nkb::TextEdit deleting{position, position + 1, u""};
  std::int64_t judged = 0;
  std::int64_t edits = 0;
  const double start = cpuMicroseconds();
  for (auto _ : state) {
    const auto typed = incremental.validateEdit(after, typing, position + 1, -1);
    judged += incremental.lastJudged();
    ++edits;
    if (typed.changed() != refused) {
      state.SkipWithError("validation did not do to the keystroke what a whole pass does");
      return;
    }
    if (refused) continue;
    incremental.validateEdit(before, deleting, position, -1);
    judged += incremental.lastJudged();
    ++edits;
  }
  state.SetItemsProcessed(edits);
  state.counters["us_per_edit"] = (cpuMicroseconds() - start) / static_cast<double>(edits);
  state.counters["judged_per_edit"] = static_cast<double>(judged) / static_cast<double>(edits);
  state.counters["checkpoints"] = static_cast<double>(incremental.checkpointCount());
  state.counters["refused"] = refused;
  // The whole pass that laid the checkpoints, once (the first edit after the field's text came
  // from elsewhere).
  state.counters["first_pass_us"] = wholeMicroseconds;
}

void keystrokes(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t length : {1'000, 1'000'000}) {
    benchmark->Args({length, 0});  // at the end
    benchmark->Args({length, 1});  // in the middle
  }
  benchmark->ArgNames({"length", "middle"});
  benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Memcpy)->Apply(sizes);
#define NKB_VALIDATE(name, mode, rules) \
  BENCHMARK_CAPTURE(BM_Validate, name, mode, rules)->Apply(sizes)
NKB_VALIDATE(None, NKB_VALIDATION_NONE, "");
NKB_VALIDATE(Integer, NKB_VALIDATION_INTEGER, "");
NKB_VALIDATE(Decimal, NKB_VALIDATION_DECIMAL, "");
NKB_VALIDATE(Alphanumeric, NKB_VALIDATION_ALPHANUMERIC, "");
NKB_VALIDATE(Name, NKB_VALIDATION_NAME, "");
NKB_VALIDATE(EmailAddress, NKB_VALIDATION_EMAIL_ADDRESS, "");
NKB_VALIDATE(IPAddress, NKB_VALIDATION_IP_ADDRESS, "");
NKB_VALIDATE(Sentence, NKB_VALIDATION_SENTENCE, "");
NKB_VALIDATE(Custom, NKB_VALIDATION_CUSTOM, customRules(false));
NKB_VALIDATE(CustomWithRepeats, NKB_VALIDATION_CUSTOM, customRules(true));
NKB_VALIDATE(DecimalPoint, NKB_VALIDATION_DECIMAL_POINT, "");
NKB_VALIDATE(UnknownCode, nkb::validationModeForCode(10), "");

#define NKB_KEYSTROKE(name, mode, rules) \
  BENCHMARK_CAPTURE(BM_Keystroke, name, mode, rules)->Apply(keystrokes)
NKB_KEYSTROKE(None, NKB_VALIDATION_NONE, "");
NKB_KEYSTROKE(Integer, NKB_VALIDATION_INTEGER, "");
NKB_KEYSTROKE(Decimal, NKB_VALIDATION_DECIMAL, "");
NKB_KEYSTROKE(Alphanumeric, NKB_VALIDATION_ALPHANUMERIC, "");
NKB_KEYSTROKE(Name, NKB_VALIDATION_NAME, "");
NKB_KEYSTROKE(EmailAddress, NKB_VALIDATION_EMAIL_ADDRESS, "");
NKB_KEYSTROKE(IPAddress, NKB_VALIDATION_IP_ADDRESS, "");
NKB_KEYSTROKE(Sentence, NKB_VALIDATION_SENTENCE, "");
NKB_KEYSTROKE(Custom, NKB_VALIDATION_CUSTOM, customRules(false));
NKB_KEYSTROKE(CustomWithRepeats, NKB_VALIDATION_CUSTOM, customRules(true));
NKB_KEYSTROKE(DecimalPoint, NKB_VALIDATION_DECIMAL_POINT, "");

}  // namespace
