#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "keyboard/util/EmojiSet.h"

// Class-method services of the bridge that need the toolkit: the emoji test (the emoji font's
// coverage) and the delayed runner on the main thread.
// Text is UTF-16. The code-unit searches are in keyboard/text/CodeUnits.h.
class NKBUtil {
 public:
  NKBUtil() = delete;

  // The colour emoji font's coverage minus " 0123456789#*", built once on first use.
  static const nkb::EmojiSet& emojiCharacterSet();
  // False for exactly "\n"; otherwise whether any code point of `text` is in the emoji set.
  // Surrogate pairs are tested as one code point.
  static bool containsEmoji(std::u16string_view text);

  // Runs `block` on the main thread after `delay` seconds; never inside this call. Any thread.
  static void runOnMainThread(std::function<void()> block, float delay);
};
