/*
 * Splits UTF-8 text into code points with ICU and packs them into lines. wrapCells works on the
 * result of codePoints, so its width counts code points, not bytes.
 */
#include "demo/TerminalText.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace nkb::demo {

std::vector<std::string> codePoints(const std::string& utf8) {
  const auto text = icu::UnicodeString::fromUTF8(utf8);
  std::vector<std::string> points;
  for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    std::string point;
    icu::UnicodeString(text.char32At(i)).toUTF8String(point);
    points.push_back(std::move(point));
  }
  return points;
}

std::string utf8Of(char32_t codePoint) {
  std::string utf8;
  const bool valid = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
  icu::UnicodeString(static_cast<UChar32>(valid ? codePoint : 0xFFFD)).toUTF8String(utf8);
  return utf8;
}

std::vector<std::string> wrapCells(const std::string& utf8, int width) {
  if (width < 1) return {};
  auto cells = codePoints(utf8);
  for (auto& cell : cells) {
    if (cell == "\n") cell = "↵";
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  const auto room = static_cast<std::size_t>(width);
  do {
    std::size_t end = std::min(cells.size(), start + room);
    if (end < cells.size()) {
      // Looks back from the cut for the last space, which stays at the end of its line. At width
      // 5, "ab cdefg" breaks after "ab " (3 > 2), while "a bcdefg" is cut to "a bcd" (2 is not
      // more than 2). Without a space the difference is 0, so the line is cut at the width.
      std::size_t space = end;
      while (space > start && cells[space - 1] != " ") --space;
      if (space - start > room / 2) end = space;
    }
    std::string line;
    for (std::size_t i = start; i < end; ++i) line += cells[i];
    lines.push_back(std::move(line));
    start = end;
  } while (start < cells.size());
  return lines;
}

}  // namespace nkb::demo
