#include "keyboard/engine/UnityStringExchange.h"

#include <unicode/ustring.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace nkb {
namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

// Copies the leading ASCII code units of `text` as bytes, four at a time while it can; answers
// how many it copied.
std::size_t copyAsciiPrefix(std::u16string_view text, char* out) {
  constexpr std::uint64_t kNonAscii = 0xFF80FF80FF80FF80ull;
  std::size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    std::uint64_t units;
    std::memcpy(&units, text.data() + i, sizeof units);
    if (units & kNonAscii) break;
    for (std::size_t k = 0; k < 4; ++k) out[i + k] = static_cast<char>(text[i + k]);
  }
  for (; i < text.size() && text[i] < 0x80; ++i) out[i] = static_cast<char>(text[i]);
  return i;
}

}  // namespace

std::u16string fromUnityString(const char* utf8) {
  if (utf8 == nullptr) return {};
  const std::size_t byteCount = std::strlen(utf8);
  if (byteCount == 0) return {};
  if (byteCount > static_cast<std::size_t>(INT32_MAX)) return {};
  // A UTF-8 text never needs more UTF-16 code units than it has bytes.
  std::u16string text(byteCount, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf8,
                       static_cast<int32_t>(byteCount), kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status)) return {};
  text.resize(static_cast<std::size_t>(length));
  return text;
}

char* toUnityString(std::u16string_view text) {
  // Each code unit takes at most three bytes (a surrogate pair takes four for two units), so one
  // conversion into a buffer of that size suffices. Pages of the buffer that the text does not
  // reach are never touched.
  if (text.size() > static_cast<std::size_t>(INT32_MAX / 3 - 1)) return nullptr;
  const std::size_t capacity = text.size() * 3 + 1;
  char* buffer = static_cast<char*>(std::malloc(capacity));
  if (buffer == nullptr) return nullptr;

  // Typed text is mostly ASCII: copy that prefix directly, then let ICU convert the rest.
  const std::size_t ascii = copyAsciiPrefix(text, buffer);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  const std::u16string_view rest = text.substr(ascii);
  u_strToUTF8WithSub(buffer + ascii, static_cast<int32_t>(capacity - ascii), &length,
                     reinterpret_cast<const UChar*>(rest.data()), static_cast<int32_t>(rest.size()),
                     kReplacementCharacter, nullptr, &status);
  if (U_FAILURE(status)) length = 0;
  // A NUL in the text becomes a zero byte, so a reader stops there as at the terminator.
  buffer[ascii + static_cast<std::size_t>(length)] = '\0';
  return buffer;
}

}  // namespace nkb
