// One keystroke relayed end to end: the simulated user types one character into a long text, the
// platform asks the bridge, the bridge validates the edit, writes it back if needed and hands the
// engine the whole text as UTF-8, or only the edit to an engine that takes deltas. Each figure
// comes with a memcpy of the same UTF-16 text measured in the same run ("memcpy_us") and the
// ratio ("x_memcpy").
//
// BM_KeystrokeRelayedEndToEnd/MODE/LENGTH types at the end with the whole text relayed, in the
// first four modes (the browser benchmark compares with it); BM_Keystroke/MODE/LENGTH/WHERE/RELAY
// covers every validation mode and custom rules, at the end (WHERE 0) and in the middle (WHERE 1),
// with the whole text (RELAY 0) and the delta relay (RELAY 1). BM_TypeAndDelete/0/LENGTH/1/RELAY
// types one character in the middle and deletes it with the delete key (two edits per
// iteration), in mode None. BM_MoveCaret/0/LENGTH/1/RELAY moves the caret in the middle of the
// text, in mode None, for an engine that listens for selection moves.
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

// An engine that listens for selection moves (and does nothing with them).
void onSelectionChanged(int32_t, int32_t) {}

// Likewise the replacement of a delta.
void onTextEditDelta(int32_t, int32_t, const char* replacement, int32_t, int32_t) {
  benchmark::DoNotOptimize(replacement[0]);
  std::free(const_cast<char*>(replacement));
}

struct Mode {
  const char* configuration;
  std::u16string_view fill;  // repeated to make the text
  std::u16string keys;       // the characters typed, one per keystroke, in turn
  bool full = false;         // the fill is all the mode keeps: the field holds it alone
  char16_t second = 0;       // if set, the text's second code unit
};

// The first four are the browser benchmark's modes, in its order (bench/web/modes.js). Each fill
// is a text the mode keeps as it is, and each key one it keeps where it is typed.
const Mode kModes[] = {
    {R"({})", u"lorem ipsum ", u"x"},
    {R"({"characterValidation":1})", u"1234567890", u"5"},
    // A valid address has one at sign.
    {R"({"characterValidation":5})", u"abc.def", u"g", false, u'@'},
    // At most one full stop: an occurrence condition over the whole text.
    {R"({"characterValidation":8,"characterValidatorJSON":"{\"rules\":[{\"conditions\":[{\"conditionOperator\":0,\"conditionIntValue1\":46},{\"conditionOperator\":18,\"conditionIntValue2\":1}],\"action\":1}]}"})",
     u"abc def ", u"g", false, u'.'},
    {R"({"characterValidation":2})", u"1234567890", u"5"},
    {R"({"characterValidation":3})", u"abc123XYZ", u"x"},
    {R"({"characterValidation":4})", u"Maryanne Smith ", u"x"},
    // An address holds at most fifteen code units: the field is full and the key refused.
    {R"({"characterValidation":6})", u"192.168.100.200", u"5", true},
    {R"({"characterValidation":7})", u"Hello world. This is text ", u"x"},
    {R"({"characterValidation":9})", u"1234567890", u"5"},
    // A capital at position 0, no two equal letters in a row, at most two of each digit, letters
    // and spaces kept: positions, "same as previous" and occurrence counts.
    {R"({"characterValidation":8,"characterValidatorJSON":"{\"otherCharacterAction\":1,\"rules\":[{\"conditions\":[{\"conditionOperator\":8,\"conditionIntValue1\":0},{\"conditionOperator\":5,\"conditionIntValue1\":97,\"conditionIntValue2\":122}],\"action\":2},{\"conditions\":[{\"conditionOperator\":19},{\"conditionOperator\":3,\"conditionIntValue1\":64}],\"action\":1},{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":48,\"conditionIntValue2\":57},{\"conditionOperator\":18,\"conditionIntValue2\":2}],\"action\":1},{\"conditions\":[{\"conditionOperator\":7,\"conditionStringValue\":\" 0123456789\"}]},{\"conditions\":[{\"conditionOperator\":5,\"conditionIntValue1\":65,\"conditionIntValue2\":122}]}]}"})",
     u"Abc def ", u"xy"},
};
const char* const kModeNames[] = {"None",     "Integer",      "EmailAddress", "CustomOccurrences",
                                  "Decimal",  "Alphanumeric", "Name",         "IPAddress",
                                  "Sentence", "DecimalPoint", "CustomRules"};
constexpr std::int64_t kModeCount = std::size(kModes);

enum class Where { End, Middle };
enum class Relay { WholeText, Delta };
// MoveCaret moves the caret one unit back and forth (one selection move per iteration) for an
// engine that listens for selection moves, instead of typing.
enum class Keys { Type, TypeAndDelete, MoveCaret };

void typeKeystrokes(benchmark::State& state, const Mode& mode, std::size_t length, Where where,
                    Relay relay, Keys keys = Keys::Type) {
  std::u16string text;
  while (text.size() < length) text += mode.fill;
  text.resize(mode.full ? mode.fill.size() : length);
  if (mode.second != 0) text[1] = mode.second;
  const auto caret = static_cast<int32_t>(where == Where::End ? text.size() : text.size() / 2);

  auto device = platform::sim::SimulatedDevice::reset();
  NKBNativeKeyboard::initialize({.onTextEditUpdate = onTextEditUpdate});
  auto bridge = NKBNativeKeyboard::getInstance();
  if (relay == Relay::Delta || keys == Keys::MoveCaret) {
    const nkb_ExtendedCallbacks deltas{
        .size = sizeof(nkb_ExtendedCallbacks),
        .onCompositionUpdate = nullptr,
        .onEditRefused = nullptr,
        .onSelectionChanged = keys == Keys::MoveCaret ? onSelectionChanged : nullptr,
        .onTextEditDelta = relay == Relay::Delta ? onTextEditDelta : nullptr};
    bridge->setExtendedCallbacks(&deltas);
  }
  bridge->enableUpdates();
  // The engine's text lacks the unit before the caret, which the first key, typed outside the
  // timing, brings back: the first keystroke after an engine text validates the whole text once,
  // which the keystrokes timed here do not.
  std::u16string shortened = text;
  shortened.erase(static_cast<std::size_t>(caret - 1), 1);
  const auto key = [&mode](int count) {
    return mode.keys.substr(static_cast<std::size_t>(count) % mode.keys.size(), 1);
  };
  const std::string json = mode.configuration;
  bridge->showKeyboard(shortened, caret - 1, caret - 1, std::u16string(json.begin(), json.end()));
  device->advance(1.0);
  device->type(key(0));

  // The engine sets its text back now and then, so that the text keeps its size: every 64
  // keystrokes, or after a thousandth of the text's length is typed when that is more (the
  // reset's traffic, 2 MB at 1M units, would otherwise be what the timed keystrokes after it
  // mostly meet in the caches).
  const int resetEvery = std::max(64, static_cast<int>(text.size() / 1000));
  int sinceReset = 0;
  for (auto _ : state) {
    if (keys == Keys::MoveCaret) {
      const std::int32_t at = caret - (++sinceReset & 1);
      device->select(at, at);
      continue;
    }
    device->type(key(++sinceReset));
    if (keys == Keys::TypeAndDelete) device->pressDelete();
    if (sinceReset == resetEvery) {
      state.PauseTiming();
      bridge->updateTextEdit(shortened, caret - 1, caret - 1);
      device->advance(0.1);
      device->type(key(0));
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  const double memcpyUs = memcpyMicroseconds(text);
  state.counters["units"] = static_cast<double>(text.size());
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
void everyMode(benchmark::internal::Benchmark* benchmark) {
  for (std::int64_t mode = 0; mode < kModeCount; ++mode) {
    for (std::int64_t length : {1'000, 1'000'000}) {
      for (std::int64_t where : {0, 1}) {
        for (std::int64_t relay : {0, 1}) benchmark->Args({mode, length, where, relay});
      }
    }
  }
  benchmark->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Keystroke)->Apply(everyMode);

void BM_TypeAndDelete(benchmark::State& state) {
  const auto where = static_cast<Where>(state.range(2));
  const auto relay = static_cast<Relay>(state.range(3));
  typeKeystrokes(state, kModes[state.range(0)], static_cast<std::size_t>(state.range(1)), where,
                 relay, Keys::TypeAndDelete);
  state.SetLabel(std::string(kModeNames[state.range(0)]) + " middle" +
                 (relay == Relay::WholeText ? " whole" : " delta"));
}
BENCHMARK(BM_TypeAndDelete)
    ->ArgsProduct({{0}, {1'000, 1'000'000}, {1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_MoveCaret(benchmark::State& state) {
  const auto relay = static_cast<Relay>(state.range(3));
  typeKeystrokes(state, kModes[state.range(0)], static_cast<std::size_t>(state.range(1)),
                 Where::Middle, relay, Keys::MoveCaret);
  state.SetLabel(std::string(kModeNames[state.range(0)]) + " middle" +
                 (relay == Relay::WholeText ? " whole" : " delta"));
}
BENCHMARK(BM_MoveCaret)
    ->ArgsProduct({{0}, {1'000, 1'000'000}, {1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
