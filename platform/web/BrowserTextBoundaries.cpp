/*
 * Splits text into the characters a user sees by asking the page for boundaries, counted in UTF-16
 * code units.
 */
#include "platform/web/BrowserTextBoundaries.h"

#include "platform/web/PageFunctions.h"

namespace platform::web {

std::int32_t BrowserTextBoundaries::previousBoundary(const std::u16string& text,
                                                     std::int32_t offset) const {
  return nkb_web_previous_grapheme_boundary(text.data(), static_cast<std::int32_t>(text.size()),
                                            offset);
}

std::vector<std::u16string> BrowserTextBoundaries::characters(const std::u16string& text) const {
  const auto length = static_cast<std::int32_t>(text.size());
  // A text has at most one character per code unit.
  std::vector<std::int32_t> ends(text.size());
  // The call returns how many ends it wrote, and the list shrinks to that: "e" with a combining
  // accent, then "a", has 3 units but ends 2 and 3, giving pieces of 2 and 1 units.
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

}  // namespace platform::web
