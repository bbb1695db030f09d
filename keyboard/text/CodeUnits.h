#pragma once

#include <cstdint>

// Searches over a UTF-16 buffer text[0 .. textLength-1], as validation runs them over the text
// it has accepted so far; a length of 0 or less reads nothing. Positions count code units.
namespace nkb {

bool contains(char16_t c, const char16_t* text, std::int32_t textLength);
// Index of the first / last `c`, or -1.
std::int32_t indexOf(char16_t c, const char16_t* text, std::int32_t textLength);
std::int32_t lastIndexOf(char16_t c, const char16_t* text, std::int32_t textLength);
std::int32_t countOccurences(char16_t c, const char16_t* text, std::int32_t textLength);

// max(value, min), then min(that, max): when min > max the result is max.
std::int64_t clamp(std::int64_t value, std::int64_t min, std::int64_t max);

}  // namespace nkb
