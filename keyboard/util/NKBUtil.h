#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "keyboard/util/EmojiSet.h"

// Class-method helpers shared across the bridge: the emoji test, pixel/point conversions, a
// clamp, the delayed runner on the main thread and the code-unit searches that validation runs
// over its buffers. Text is UTF-16; positions and lengths count code units.
class NKBUtil {
 public:
  NKBUtil() = delete;

  // The colour emoji font's coverage minus " 0123456789#*", built once on first use.
  static const nkb::EmojiSet& emojiCharacterSet();
  // False for exactly "\n"; otherwise whether any code point of `text` is in the emoji set.
  // Surrogate pairs are tested as one code point.
  static bool containsEmoji(std::u16string_view text);

  static double pixelToPoints(double pixels);
  static double pointsToPixels(double points);

  // max(value, min), then min(that, max): when min > max the result is max.
  static std::int64_t clamp(std::int64_t value, std::int64_t min, std::int64_t max);

  // Runs `block` on the main thread after `delay` seconds; never inside this call. Any thread.
  static void runOnMainThread(std::function<void()> block, float delay);

  // Code-unit searches over text[0 .. textLength-1]; a length of 0 or less reads nothing.
  static bool contains(char16_t c, const char16_t* text, std::int32_t textLength);
  static std::int32_t indexOf(char16_t c, const char16_t* text, std::int32_t textLength);
  static std::int32_t lastIndexOf(char16_t c, const char16_t* text, std::int32_t textLength);
  static std::int32_t countOccurences(char16_t c, const char16_t* text, std::int32_t textLength);
};
