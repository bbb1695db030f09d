// One keystroke relayed end to end: the simulated user types one character into a long text, the
// platform asks the bridge, the bridge validates the edit, writes it back if needed and hands the
// engine the whole text as UTF-8, or only the edit to an engine that takes deltas. Each figure
// comes with a memcpy of the same UTF-16 text measured in the same run ("memcpy_us") and the
// ratio ("x_memcpy").
//
// BM_KeystrokeRelayedEndToEnd/MODE/LENGTH types at the end with the whole text relayed (the
// browser benchmark compares with it); BM_Keystroke/MODE/LENGTH/WHERE/RELAY adds typing in the
// middle (WHERE 1) and the delta relay (RELAY 1).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "nkb/nkb.h"
#include "platform/sim/SimulatedDevice.h"

namespace {

double cpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double memcpyMicroseconds(const std::u16string& source) {
  std::vector<char16_t> target(source.size());
  const int rounds = 20;
  double best = 1e300;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const double start = cpuMicroseconds();
    for (int i = 0; i < rounds; ++i) {
      std::memcpy(target.data(), source.data(), source.size() * sizeof(char16_t));
      benchmark::DoNotOptimize(target.data());
      benchmark::ClobberMemory();
    }
    best = std::min(best, (cpuMicroseconds() - start) / rounds);
  }
  return best;
}

// The engine takes the text and releases it at once, as a game would after copying it.
void onTextEditUpdate(char* text, int32_t, int32_t) {
  benchmark::DoNotOptimize(text[0]);
  std::free(text);
}

// Likewise the replacement of a delta.
void onTextEditDelta(int32_t, int32_t, const char* replacement, int32_t, int32_t) {
  benchmark::DoNotOptimize(replacement[0]);
  std::free(const_cast<char*>(replacement));
}

struct Mode {
  const char* configuration;
  std::u16string_view fill;  // repeated to make the text
  std::u16string key;        // the character typed
};

const Mode kModes[] = {
    {R"({})", u"lorem ipsum ", u"x"},
    {R"({"characterValidation":1})", u"1234567890", u"5"},
    {R"({"characterValidation":5})", u"abc.def", u"g"},
    // At most one full stop: an occurrence condition over the whole text.
    {R"({"characterValidation":8,"characterValidatorJSON":"{\"rules\":[{\"conditions\":[{\"conditionOperator\":0,\"conditionIntValue1\":46},{\"conditionOperator\":18,\"conditionIntValue2\":1}],\"action\":1}]}"})",
     u"abc.def", u"g"},
};
const char* const kModeNames[] = {"None", "Integer", "EmailAddress", "CustomOccurrences"};

enum class Where { End, Middle };
enum class Relay { WholeText, Delta };

void typeKeystrokes(benchmark::State& state, const Mode& mode, std::size_t length, Where where,
                    Relay relay) {
  std::u16string text;
  while (text.size() < length) text += mode.fill;
  text.resize(length);
  if (&mode == &kModes[2]) text[1] = u'@';  // a valid address has one at sign
  const auto caret = static_cast<int32_t>(where == Where::End ? length : length / 2);

  auto device = platform::sim::SimulatedDevice::reset();
  NKBNativeKeyboard::initialize(onTextEditUpdate, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
  auto bridge = NKBNativeKeyboard::getInstance();
  if (relay == Relay::Delta) {
    const nkb_ExtendedCallbacks deltas{.size = sizeof(nkb_ExtendedCallbacks),
                                       .onCompositionUpdate = nullptr,
                                       .onEditRefused = nullptr,
                                       .onSelectionChanged = nullptr,
                                       .onTextEditDelta = onTextEditDelta};
    bridge->setExtendedCallbacks(&deltas);
  }
  bridge->enableUpdates();
  const std::string json = mode.configuration;
  bridge->showKeyboard(text, caret, caret, std::u16string(json.begin(), json.end()));
  device->advance(1.0);

  int sinceReset = 0;
  for (auto _ : state) {
    device->type(mode.key);
    if (++sinceReset == 64) {  // keep the text at its size
      state.PauseTiming();
      bridge->updateTextEdit(text, caret, caret);
      device->advance(0.1);
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  const double memcpyUs = memcpyMicroseconds(text);
  state.counters["memcpy_us"] = memcpyUs;
  state.counters["x_memcpy"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * memcpyUs * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KeystrokeRelayedEndToEnd(benchmark::State& state) {
  typeKeystrokes(state, kModes[state.range(0)], static_cast<std::size_t>(state.range(1)),
                 Where::End, Relay::WholeText);
  state.SetLabel(kModeNames[state.range(0)]);
}
BENCHMARK(BM_KeystrokeRelayedEndToEnd)
    ->ArgsProduct({{0, 1, 2, 3}, {1'000, 10'000, 100'000, 1'000'000}})
    ->Unit(benchmark::kMicrosecond);

void BM_Keystroke(benchmark::State& state) {
  const auto where = static_cast<Where>(state.range(2));
  const auto relay = static_cast<Relay>(state.range(3));
  typeKeystrokes(state, kModes[state.range(0)], static_cast<std::size_t>(state.range(1)), where,
                 relay);
  state.SetLabel(std::string(kModeNames[state.range(0)]) +
                 (where == Where::End ? " end" : " middle") +
                 (relay == Relay::WholeText ? " whole" : " delta"));
}
// Typing at the end with the whole text is the family above.
void middleAndDeltas(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t mode : {0, 1, 2, 3}) {
    for (std::int64_t length : {1'000, 1'000'000}) {
      benchmark->Args({mode, length, 1, 0});
      benchmark->Args({mode, length, 0, 1});
      benchmark->Args({mode, length, 1, 1});
    }
  }
  benchmark->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Keystroke)->Apply(middleAndDeltas);

}  // namespace
