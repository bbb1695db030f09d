#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Text helpers for drawing UTF-8 texts cell by cell in the terminal.
namespace nkb::demo {

// The text cut into code points, each as its own UTF-8 string; a bad byte reads as U+FFFD.
std::vector<std::string> codePoints(const std::string& utf8);

// How many code points of `utf8` lie before the UTF-16 offset (clamped to the text).
std::int32_t codePointsBefore(const std::string& utf8, std::int32_t utf16Offset);

// UTF-8 of one code point; U+FFFD for a value that is not one.
std::string utf8Of(char32_t codePoint);

}  // namespace nkb::demo
