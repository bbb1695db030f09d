#include "keyboard/text/CodeUnits.h"

#include <algorithm>

namespace nkb {

bool contains(char16_t c, const char16_t* text, std::int32_t textLength) {
  return indexOf(c, text, textLength) >= 0;
}

std::int32_t indexOf(char16_t c, const char16_t* text, std::int32_t textLength) {
  if (textLength <= 0) return -1;
  const char16_t* end = text + textLength;
  const char16_t* found = std::find(text, end, c);
  return found == end ? -1 : static_cast<std::int32_t>(found - text);
}

std::int32_t lastIndexOf(char16_t c, const char16_t* text, std::int32_t textLength) {
  if (textLength <= 0) return -1;
  for (std::int32_t i = textLength - 1; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

std::int32_t countOccurences(char16_t c, const char16_t* text, std::int32_t textLength) {
  if (textLength <= 0) return 0;
  return static_cast<std::int32_t>(std::count(text, text + textLength, c));
}

std::int64_t clamp(std::int64_t value, std::int64_t min, std::int64_t max) {
  return std::min(std::max(value, min), max);
}

}  // namespace nkb
