#pragma once

#include <cstdint>
#include <string_view>

// Helpers on UTF-16 text counted in code units, as validation runs them over the text it has
// accepted so far and the relay over the texts it compares.
namespace nkb {

// The first `length` code units of `text`; none for a length of 0 or less.
inline std::u16string_view codeUnits(const char16_t* text, std::int32_t length) {
  return length > 0 ? std::u16string_view(text, static_cast<std::size_t>(length))
                    : std::u16string_view();
}

bool contains(std::u16string_view text, char16_t c);
// Index of the first / last `c`, or -1.
std::int32_t indexOf(std::u16string_view text, char16_t c);
std::int32_t lastIndexOf(std::u16string_view text, char16_t c);
std::int32_t countOccurences(std::u16string_view text, char16_t c);

// Whether two texts hold the same code units; a block comparison, since the standard library
// compares UTF-16 one unit at a time.
bool sameCodeUnits(std::u16string_view a, std::u16string_view b);

// max(value, min), then min(that, max): when min > max the result is max.
std::int64_t clamp(std::int64_t value, std::int64_t min, std::int64_t max);

}  // namespace nkb
