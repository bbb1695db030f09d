#include "keyboard/engine/UnityStringExchange.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "keyboard/text/Utf.h"

namespace nkb {

std::u16string fromUnityString(const char* utf8) {
  if (utf8 == nullptr) return {};
  const std::size_t byteCount = std::strlen(utf8);
  if (byteCount > static_cast<std::size_t>(INT32_MAX)) return {};
  return utf16FromUtf8(std::string_view(utf8, byteCount));
}

char* toUnityString(std::u16string_view text) {
  // One conversion into a buffer of the largest size the text can need; pages of the buffer that
  // the text does not reach are never touched.
  if (text.size() > static_cast<std::size_t>(INT32_MAX / 3 - 1)) return nullptr;
  char* buffer = static_cast<char*>(std::malloc(maxUtf8Length(text.size()) + 1));
  if (buffer == nullptr) return nullptr;
  // A NUL in the text becomes a zero byte, so a reader stops there as at the terminator.
  buffer[writeUtf8(text, buffer)] = '\0';
  return buffer;
}

char* toUnityString(std::u16string_view first, std::u16string_view second) {
  if (second.empty()) return toUnityString(first);
  if (first.size() + second.size() > static_cast<std::size_t>(INT32_MAX / 3 - 1)) return nullptr;
  char* buffer = static_cast<char*>(std::malloc(maxUtf8Length(first.size() + second.size()) + 1));
  if (buffer == nullptr) return nullptr;
  std::size_t written = 0;
  const auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  if (!first.empty() && isHigh(first.back()) && isLow(second.front())) {
    // The pair across the two pieces is written as one character.
    const char16_t pair[] = {first.back(), second.front()};
    written += writeUtf8(first.substr(0, first.size() - 1), buffer);
    written += writeUtf8(std::u16string_view(pair, 2), buffer + written);
    written += writeUtf8(second.substr(1), buffer + written);
  } else {
    written += writeUtf8(first, buffer);
    written += writeUtf8(second, buffer + written);
  }
  buffer[written] = '\0';
  return buffer;
}

}  // namespace nkb
