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

// The text in lines of at most `width` cells (code points), each line broken after its last
// space where that leaves it more than half full, else at the width; a line break is drawn as ↵.
// At least one line, empty for an empty text; none for a width below one.
std::vector<std::string> wrapCells(const std::string& utf8, int width);

}  // namespace nkb::demo
