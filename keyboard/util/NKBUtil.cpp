#include "keyboard/util/NKBUtil.h"

#include <unicode/utf16.h>

#include <algorithm>

#include "platform/EmojiCoverage.h"
#include "platform/Environment.h"

namespace {

// Digits, '#', '*' and the space have keycap or text forms in the emoji font, but typing them is
// never typing an emoji.
constexpr std::u16string_view kNeverEmoji = u" 0123456789#*";

nkb::EmojiSet buildEmojiSet() {
  nkb::EmojiSet set;
  for (const auto& [first, last] : platform::colorEmojiCoverage().ranges) {
    for (char32_t codePoint = first; codePoint <= last; ++codePoint) set.insert(codePoint);
  }
  for (char16_t c : kNeverEmoji) set.erase(c);
  return set;
}

// Pixels per inch of the base screen for the device's idiom, times the screen's scale; held in
// single precision.
float screenDensity() {
  auto& environment = platform::Environment::current();
  const auto idiom = environment.device().userInterfaceIdiom;
  double base = 160;
  if (!idiom || *idiom == platform::Device::kPhone) {
    base = 163;
  } else if (*idiom == platform::Device::kTablet) {
    base = 132;
  }
  return static_cast<float>(base * environment.screen().scale);
}

}  // namespace

const nkb::EmojiSet& NKBUtil::emojiCharacterSet() {
  static const nkb::EmojiSet set = buildEmojiSet();  // built once, even under concurrent calls
  return set;
}

bool NKBUtil::containsEmoji(std::u16string_view text) {
  if (text == u"\n") return false;
  const auto& set = emojiCharacterSet();
  const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    UChar32 codePoint;
    U16_NEXT(text.data(), i, length, codePoint);
    if (set.contains(static_cast<char32_t>(codePoint))) return true;
  }
  return false;
}

double NKBUtil::pixelToPoints(double pixels) {
  const double scale = platform::Environment::current().screen().scale;
  return pixels / screenDensity() * 72 / scale;
}

double NKBUtil::pointsToPixels(double points) {
  const double scale = platform::Environment::current().screen().scale;
  return points / 72 * screenDensity() / scale;
}

void NKBUtil::runOnMainThread(std::function<void()> block, float delay) {
  // Nanoseconds computed in single precision and truncated, as the dispatch time is.
  const float nanosecondsFloat = delay * 1000000000.0f;
  std::int64_t nanoseconds = 0;
  if (nanosecondsFloat >= 9.2e18f) {
    nanoseconds = INT64_MAX;
  } else if (nanosecondsFloat > 0) {
    nanoseconds = static_cast<std::int64_t>(nanosecondsFloat);
  }
  platform::Environment::current().mainQueue().dispatchAfter(static_cast<double>(nanoseconds) / 1e9,
                                                             std::move(block));
}
