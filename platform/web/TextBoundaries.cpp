// Grapheme boundaries in a web page: the browser's segmenter (js/Graphemes.js), which follows the
// same Unicode rules as ICU's break iterator on the other devices.
#include "platform/TextBoundaries.h"

#include <algorithm>

#include "platform/web/PageFunctions.h"

namespace platform {

std::int32_t previousCharacterBoundary(const std::u16string& text, std::int32_t offset) {
  const auto length = static_cast<std::int32_t>(text.size());
  offset = std::min(offset, length);
  if (offset <= 0) return 0;
  return nkb_web_previous_grapheme_boundary(text.data(), length, offset);
}

std::vector<std::u16string> userPerceivedCharacters(const std::u16string& text) {
  const auto length = static_cast<std::int32_t>(text.size());
  // A text has at most one character per code unit.
  std::vector<std::int32_t> ends(text.size());
  ends.resize(nkb_web_grapheme_ends(text.data(), length, ends.data(), length));
  std::vector<std::u16string> pieces;
  pieces.reserve(ends.size());
  std::int32_t start = 0;
  for (std::int32_t end : ends) {
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  return pieces;
}

}  // namespace platform
