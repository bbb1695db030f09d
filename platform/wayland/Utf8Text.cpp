/*
 * Converts texts and lengths between UTF-16 and UTF-8 with ICU's string class and its code point
 * macros. The length counts walk one code point at a time and stop at the first boundary that
 * reaches the byte count, so a result does not cut a pair or a sequence in two. Sizes are capped
 * at INT32_MAX because ICU's lengths are signed 32-bit.
 */
#include "platform/wayland/Utf8Text.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace platform::wayland {
namespace {

std::int32_t utf8Bytes(UChar32 codePoint) {
  return U8_LENGTH(codePoint) > 0 ? U8_LENGTH(codePoint) : 3;  // a lone surrogate goes as U+FFFD
}

std::int32_t sizeOf(std::u16string_view text) {
  return static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
  std::string utf8;
  // With `false` (not NUL-terminated) ICU reads the caller's characters in place, so the only copy
  // made is the UTF-8 one.
  icu::UnicodeString(false, text.data(), sizeOf(text)).toUTF8String(utf8);
  return utf8;
}

std::u16string fromUtf8(std::string_view text) {
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(
      text.data(), static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX))));
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

std::int32_t unitsInFirstBytes(std::string_view utf8, std::int64_t bytes) {
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
  const auto* data = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::int32_t offset = 0;
  std::int32_t units = 0;
  while (offset < length && offset < bytes) {
    UChar32 codePoint;
    // The macro moves `offset` past the whole code point: for "é😀" and 3 bytes, é ends at 2, the
    // emoji is still taken, and the result is 3 units.
    U8_NEXT_OR_FFFD(data, offset, length, codePoint);
    units += U16_LENGTH(codePoint);
  }
  return units;
}

std::int32_t unitsBefore(std::u16string_view text, std::int32_t position, std::int64_t bytes) {
  position = std::clamp(position, 0, sizeOf(text));
  std::int32_t offset = position;
  std::int64_t covered = 0;
  while (offset > 0 && covered < bytes) {
    UChar32 codePoint;
    // Steps back over a whole pair: one emoji before `position` covers 4 bytes, so a count of 2
    // returns 2 units.
    U16_PREV(text.data(), 0, offset, codePoint);
    covered += utf8Bytes(codePoint);
  }
  return position - offset;
}

std::int32_t unitsAfter(std::u16string_view text, std::int32_t position, std::int64_t bytes) {
  const std::int32_t length = sizeOf(text);
  position = std::clamp(position, 0, length);
  std::int32_t offset = position;
  std::int64_t covered = 0;
  while (offset < length && covered < bytes) {
    UChar32 codePoint;
    U16_NEXT(text.data(), offset, length, codePoint);
    covered += utf8Bytes(codePoint);
  }
  return offset - position;
}

}  // namespace platform::wayland
