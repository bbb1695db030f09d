// The emoji test on long texts, and the first build of the emoji set.
#include <benchmark/benchmark.h>

#include <string>

#include "keyboard/util/NKBUtil.h"
#include "platform/EmojiCoverage.h"

namespace {

// Mixed Latin, accented and CJK text without emoji: the whole text is searched.
std::u16string textWithoutEmoji(std::size_t length) {
  const std::u16string pattern = u"Hello, w\u00f6rld 123 \u65e5\u672c #* ";
  std::u16string text;
  text.reserve(length);
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

void BM_ContainsEmoji(benchmark::State& state) {
  const auto text = textWithoutEmoji(static_cast<std::size_t>(state.range(0)));
  NKBUtil::emojiCharacterSet();  // built outside the timed loop
  for (auto _ : state) benchmark::DoNotOptimize(NKBUtil::containsEmoji(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_ContainsEmoji)->Arg(1000)->Arg(1'000'000);

// What the first call of the emoji test pays: the font's coverage, then the bit set.
void BM_EmojiSetFirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    nkb::EmojiSet set;
    for (const auto& [first, last] : platform::colorEmojiCoverage().ranges) {
      for (char32_t c = first; c <= last; ++c) set.insert(c);
    }
    benchmark::DoNotOptimize(set.size());
  }
}
BENCHMARK(BM_EmojiSetFirstBuild)->Unit(benchmark::kMillisecond);

}  // namespace
