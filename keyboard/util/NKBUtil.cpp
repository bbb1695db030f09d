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
