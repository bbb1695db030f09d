// One configuration parse: a typical configuration with a nested three-rule set, from its text
// to the configuration with its rule set ready for validation.

#include <benchmark/benchmark.h>

#include <string>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "platform/json/NlohmannJsonReader.h"

namespace {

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

}  // namespace
