#include "keyboard/engine/UnityStringExchange.h"

#include <unicode/ustring.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nkb {
namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

// Copies the leading ASCII code units of `text` as bytes, sixteen at a time where the processor
// allows it; answers how many it copied.
std::size_t copyAsciiPrefix(std::u16string_view text, char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 8));
    const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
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
