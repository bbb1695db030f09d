#include "keyboard/bridge/CharacterBoundaries.h"

#include <cstdint>

#include "platform/CharacterBoundaries.h"

namespace nkb {

namespace {

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether offset, inside the text, might split a character: before a low surrogate, a unit that
// is not plain ASCII (a combining mark, a joiner, a modifier) or the line feed of a CR LF. Plain
// text never needs the boundaries read.
bool maySplit(const std::u16string& text, std::int32_t offset) {
  if (offset <= 0 || offset >= static_cast<std::int32_t>(text.size())) return false;
  const char16_t after = text[static_cast<std::size_t>(offset)];
  const char16_t before = text[static_cast<std::size_t>(offset) - 1];
  return isLowSurrogate(after) || after >= 0x80 || (before == u'\r' && after == u'\n');
}

std::int32_t nearestBoundary(const std::u16string& text, std::int32_t offset) {
  std::int32_t start = 0;
  for (const std::u16string& character : platform::userPerceivedCharacters(text)) {
    const auto end = start + static_cast<std::int32_t>(character.size());
    if (offset < end) return offset - start <= end - offset ? start : end;
    start = end;
  }
  return offset;
}

}  // namespace

Selection selectionOnCharacterBoundaries(const std::u16string& text, Selection selection) {
  if (maySplit(text, selection.start)) selection.start = nearestBoundary(text, selection.start);
  if (maySplit(text, selection.end)) selection.end = nearestBoundary(text, selection.end);
  return selection;
}

}  // namespace nkb
