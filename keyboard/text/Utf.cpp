/*
 * Converts, checks and repairs text in one forward pass over the input. The two writers alternate
 * between runs of ASCII, copied in bulk, and single code points decoded by ICU macros that turn
 * bad input into U+FFFD. Their writes are not bounds checked, so the string-returning wrappers
 * allocate the worst case first and then shrink to the count returned.
 */
#include "keyboard/text/Utf.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Only ICU's inline macros are used here, so nothing of the ICU library is linked.
namespace nkb {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Copies the leading ASCII code units of `units` as bytes; answers how many it copied.
std::size_t copyAsciiUnits(const char16_t* units, std::size_t length, char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 16 <= length; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
    const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
    // A lane is zero only if both units in it are below 0x80. A mixed block ends this loop
    // uncopied, and the scalar loop below takes the ASCII units in front of the first other one.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < length && units[i] < 0x80; ++i) out[i] = static_cast<char>(units[i]);
  return i;
}

// Widens the leading ASCII bytes of `bytes` to code units; answers how many it widened.
std::size_t copyAsciiBytes(const std::uint8_t* bytes, std::size_t length, char16_t* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= length; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // The top bit of a byte marks non-ASCII, so one movemask tests the whole chunk; interleaving
    // with zero then widens 0x41 to 0x0041.
    if (_mm_movemask_epi8(chunk) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(chunk, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
  }
#endif
  for (; i < length && bytes[i] < 0x80; ++i) out[i] = bytes[i];
  return i;
}

const std::uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

std::size_t writeUtf8(std::u16string_view text, char* out) {
  const char16_t* const units = text.data();
  const std::size_t length = text.size();
  auto* const bytes = reinterpret_cast<std::uint8_t*>(out);
  std::size_t i = 0;
  std::size_t n = 0;
  while (i < length) {
    if (units[i] < 0x80) {
      // The test above guarantees that at least one unit is copied, so the outer loop advances.
      const std::size_t ascii = copyAsciiUnits(units + i, length - i, out + n);
      i += ascii;
      n += ascii;
    } else {
      UChar32 codePoint;
      // The pair D83D DE00 moves i by two and appends F0 9F 98 80; a lone D83D appends EF BF BD.
      U16_NEXT_OR_FFFD(units, i, length, codePoint);
      U8_APPEND_UNSAFE(bytes, n, codePoint);
    }
  }
  return n;
}

std::size_t writeUtf16(std::string_view utf8, char16_t* out) {
  const std::uint8_t* const bytes = bytesOf(utf8);
  const std::size_t length = utf8.size();
  std::size_t i = 0;
  std::size_t n = 0;
  while (i < length) {
    if (bytes[i] < 0x80) {
      const std::size_t ascii = copyAsciiBytes(bytes + i, length - i, out + n);
      i += ascii;
      n += ascii;
    } else {
      UChar32 codePoint;
      U8_NEXT_OR_FFFD(bytes, i, length, codePoint);
      U16_APPEND_UNSAFE(out, n, codePoint);
    }
  }
  return n;
}

std::string utf8FromUtf16(std::u16string_view text) {
  std::string utf8(maxUtf8Length(text.size()), '\0');
  utf8.resize(writeUtf8(text, utf8.data()));
  return utf8;
}

std::u16string utf16FromUtf8(std::string_view utf8) {
  // No sequence gives more units than it has bytes: four bytes give a surrogate pair, one bad byte
  // a single U+FFFD.
  std::u16string text(utf8.size(), u'\0');
  text.resize(writeUtf16(utf8, text.data()));
  return text;
}

bool isWellFormedUtf8(std::string_view bytes) {
  const std::uint8_t* const data = bytesOf(bytes);
  const std::size_t length = bytes.size();
  for (std::size_t i = 0; i < length;) {
    UChar32 codePoint;
    // An ill-formed sequence comes back negative, which keeps it distinct from a genuine U+FFFD in
    // the input.
    U8_NEXT(data, i, length, codePoint);
    if (codePoint < 0) return false;
  }
  return true;
}

std::string wellFormedUtf8(std::string_view bytes) {
  const std::uint8_t* const data = bytesOf(bytes);
  const std::size_t length = bytes.size();
  std::string repaired;
  repaired.reserve(length);
  for (std::size_t i = 0; i < length;) {
    const std::size_t start = i;
    UChar32 codePoint;
    U8_NEXT(data, i, length, codePoint);
    if (codePoint < 0) {
      // The result can outgrow the reserved length: 61 FF 62 becomes 61 EF BF BD 62, five bytes
      // from three.
      repaired += kReplacementUtf8;
    } else {
      repaired += bytes.substr(start, i - start);
    }
  }
  return repaired;
}

}  // namespace nkb
