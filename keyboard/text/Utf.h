#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between UTF-8 and UTF-16, the two encodings that meet at the engine boundary. Bad
// input never loses the text: each ill-formed UTF-8 sequence (the longest start of a valid
// sequence, or else one byte) and each lone surrogate becomes one U+FFFD. A NUL is a character
// like any other and is kept. Mostly ASCII text is copied sixteen code units at a time.
namespace nkb {

// The most UTF-8 bytes that `units` UTF-16 code units become: three each (a surrogate pair
// takes four bytes for two units).
constexpr std::size_t maxUtf8Length(std::size_t units) {
  return units * 3;
}

// Writes the UTF-8 of `text` to `out`, which has room for maxUtf8Length(text.size()) bytes;
// returns how many bytes it wrote. Writes no terminator.
std::size_t writeUtf8(std::u16string_view text, char* out);

// Writes the UTF-16 of `utf8` to `out`, which has room for utf8.size() code units (never more
// are needed); returns how many code units it wrote.
std::size_t writeUtf16(std::string_view utf8, char16_t* out);

std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view utf8);

// Whether `bytes` is UTF-8 with no ill-formed sequence.
bool isWellFormedUtf8(std::string_view bytes);
// `bytes` with each ill-formed sequence replaced by U+FFFD: the same text as a conversion to
// UTF-16 and back gives, without making the UTF-16.
std::string wellFormedUtf8(std::string_view bytes);

}  // namespace nkb
