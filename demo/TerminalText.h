#pragma once

#include <cstdint>
#include <string>
#include <vector>

// codePointsBefore: where a UTF-16 position falls among the cells.
#include "demo/engine/FieldText.h"

// Text helpers for drawing UTF-8 texts cell by cell in the terminal.
namespace nkb::demo {

// The text cut into code points, each as its own UTF-8 string; a bad byte reads as U+FFFD.
std::vector<std::string> codePoints(const std::string& utf8);

// UTF-8 of one code point; U+FFFD for a value that is not one.
std::string utf8Of(char32_t codePoint);

}  // namespace nkb::demo
