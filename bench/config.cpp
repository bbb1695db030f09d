// Configuration parses, from the text to the configuration with its rule set ready for
// validation: a typical configuration with a nested three-rule set, and large ones, whose time
// must grow with their size and no faster (a 200,000-object one is 1.6 MB).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "platform/json/NlohmannJsonReader.h"

namespace {

// The rule set is JSON held in a string of the outer JSON. The raw literal keeps each backslash,
// so the inner quotes reach the parser still escaped and do not end that string early.
constexpr const char* kConfiguration = R"({
  "keyboardType": 0, "characterValidation": 8, "lineType": 0, "autocapitalizationType": 1,
  "autofillType": 0, "returnKeyType": 1, "autocorrection": false, "secure": false,
  "richTextEditing": false, "emojisAllowed": false, "hasNext": true, "characterLimit": 24,
  "characterValidatorJSON": "{\"otherCharacterAction\":1,\"rules\":[{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":48,\"conditionIntValue2\":57}]},{\"conditions\":[{\"conditionOperator\":0,\"conditionIntValue1\":45},{\"conditionOperator\":8,\"conditionIntValue1\":0}]},{\"conditions\":[{\"conditionOperator\":0,\"conditionIntValue1\":46},{\"conditionOperator\":15,\"conditionIntValue2\":1}]}]}"
})";

void BM_ConfigurationFromText(benchmark::State& state) {
  const std::string text = kConfiguration;
  const platform::NlohmannJsonReader reader;
  for (auto _ : state) {
    auto configuration = NKBNativeKeyboardConfiguration::fromJSONText(text, reader);
    if (!configuration || !configuration->characterValidator()) state.SkipWithError("no rules");
    benchmark::DoNotOptimize(configuration.get());
  }
}
BENCHMARK(BM_ConfigurationFromText)->Unit(benchmark::kMicrosecond);

// `count` objects in an array under a key that no setting reads.
std::string configurationWithObjects(std::int64_t count) {
  std::string text = R"({"keyboardType":4,"x":[)";
  for (std::int64_t i = 0; i < count; ++i) text += i ? R"(,{"a":1})" : R"({"a":1})";
  return text + "]}";
}

// `count` rules in the character validator's rule set.
std::string configurationWithRules(std::int64_t count) {
  std::string rules = R"({\"rules\":[)";
  for (std::int64_t i = 0; i < count; ++i) {
    if (i) rules += ',';
    rules += R"({\"conditions\":[{\"conditionOperator\":0,\"conditionIntValue1\":97}]})";
  }
  return R"({"characterValidation":8,"characterValidatorJSON":")" + rules + R"(]}"})";
}

void BM_LargeConfiguration(benchmark::State& state, std::string (*make)(std::int64_t)) {
  const std::string text = make(state.range(0));
  const platform::NlohmannJsonReader reader;
  for (auto _ : state) {
    auto configuration = NKBNativeKeyboardConfiguration::fromJSONText(text, reader);
    if (!configuration) state.SkipWithError("not read");
    benchmark::DoNotOptimize(configuration.get());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_LargeConfiguration, objects, configurationWithObjects)
    ->RangeMultiplier(2)
    ->Range(25'000, 200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_LargeConfiguration, rules, configurationWithRules)
    ->RangeMultiplier(2)
    ->Range(25'000, 200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
