/*
 * Cuts a field's text down to what fits in a message. It first takes out the marked text, then
 * settles a window in UTF-16 units around the selection, and converts to UTF-8 byte offsets at the
 * end. Offsets outside the text are clamped to it.
 */
#include "platform/wayland/SurroundingText.h"

#include <algorithm>

#include "platform/wayland/Utf8Text.h"

namespace platform::wayland {
namespace {

std::int32_t clampTo(std::int32_t offset, const std::u16string& text) {
  return std::clamp(offset, 0, static_cast<std::int32_t>(text.size()));
}

std::int32_t bytesOf(const std::u16string& text, std::int32_t from, std::int32_t to) {
  return static_cast<std::int32_t>(
      toUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(from),
                                              static_cast<std::size_t>(to - from)))
          .size());
}

}  // namespace

SurroundingText surroundingTextOf(const std::u16string& fieldText, TextRange selection,
                                  std::optional<TextRange> marked, std::size_t maxBytes) {
  std::u16string text = fieldText;
  std::int32_t anchor = clampTo(selection.start.offset, text);
  std::int32_t cursor = clampTo(selection.end.offset, text);
  if (marked) {
    const std::int32_t start = clampTo(marked->start.offset, text);
    const std::int32_t end = std::max(start, clampTo(marked->end.offset, text));
    // With "abXYcd" and 2 to 4 marked, "abcd" is left and both cursor and anchor become 2.
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    anchor = cursor = start;
  }

  // Grow a window from the selection, a code point at a time on each side, while it fits.
  const auto budget = static_cast<std::int64_t>(maxBytes);
  std::int32_t low = anchor;
  std::int32_t high = cursor;
  std::int64_t used = bytesOf(text, low, high);
  if (used > budget) {
    // The window now ends at the cursor and starts as far back as fits; the anchor moves to its
    // start, since the real one is cut off.
    low = cursor - unitsBefore(text, cursor, budget);
    if (bytesOf(text, low, cursor) > budget) low += unitsAfter(text, low, 1);
    anchor = low;
    used = bytesOf(text, low, high);
  }
  // Both sides take turns, and a side that cannot grow does not stop the other. For "abcdef" with
  // the cursor at 3 and 4 bytes allowed, the window grows to "cd", then "bcde"; the next round
  // adds nothing and ends the loop, with the cursor at byte 2.
  for (bool grew = true; grew;) {
    grew = false;
    if (const std::int32_t step = unitsBefore(text, low, 1); step > 0) {
      const std::int64_t bytes = bytesOf(text, low - step, low);
      if (used + bytes <= budget) {
        low -= step;
        used += bytes;
        grew = true;
      }
    }
    if (const std::int32_t step = unitsAfter(text, high, 1); step > 0) {
      const std::int64_t bytes = bytesOf(text, high, high + step);
      if (used + bytes <= budget) {
        high += step;
        used += bytes;
        grew = true;
      }
    }
  }
  // Offsets are measured from the window's start, not from the field's.
  return {toUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(low),
                                                  static_cast<std::size_t>(high - low))),
          bytesOf(text, low, cursor), bytesOf(text, low, anchor)};
}

}  // namespace platform::wayland
