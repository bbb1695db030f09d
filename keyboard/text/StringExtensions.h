#pragma once

#include <cstdint>
#include <string_view>

// Helpers on a UTF-16 text (the receiver): positions count code units.
namespace nkb {

// The code unit at `index`, which must lie within the text.
char16_t charAt(std::u16string_view text, std::int32_t index);
// Index of the first / last occurrence of `c`, or -1.
std::int32_t indexOf(std::u16string_view text, char16_t c);
std::int32_t lastIndexOf(std::u16string_view text, char16_t c);
std::int32_t countOccurences(std::u16string_view text, char16_t c);

// Whether two texts hold the same code units; a block comparison, since the standard library
// compares UTF-16 one unit at a time.
bool sameCodeUnits(std::u16string_view a, std::u16string_view b);

}  // namespace nkb
