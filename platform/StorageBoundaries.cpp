#include "platform/StorageBoundaries.h"

#include <algorithm>

#include "platform/CharacterBoundaries.h"

namespace platform {
namespace {

bool isPrintableAscii(char16_t unit) {
  return unit >= 0x20 && unit < 0x7F;
}

// Below U+0600 no unit attaches to the one after it (none is Prepend), and CR does only to LF.
bool endsBeforeAscii(char16_t unit) {
  return unit < 0x600;
}

// The nearest boundary at or before `offset` - 1 known without reading further back: before a
// printable ASCII unit that follows one which cannot attach to it, or the text's start.
std::int32_t knownBoundaryBefore(const TextStorage& text, std::int32_t offset) {
  const std::int32_t lowest = std::max(offset - kBoundarySearchLimit, 0);
  for (std::int32_t position = offset - 1; position > lowest; --position) {
    const auto at = static_cast<std::size_t>(position);
    if (isPrintableAscii(text[at]) && endsBeforeAscii(text[at - 1])) return position;
  }
  return 0;
}

}  // namespace

std::int32_t previousCharacterBoundary(const TextStorage& text, std::int32_t offset) {
  const auto length = static_cast<std::int32_t>(text.size());
  offset = std::min(offset, length);
  if (offset <= 0) return 0;
  const std::int32_t start = knownBoundaryBefore(text, offset);
  if (start == 0) return previousCharacterBoundary(text.str(), offset);
  // One unit past `offset` too, which completes a surrogate pair that `offset` splits.
  const std::u16string nearby =
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start + 1));
  return start + previousCharacterBoundary(nearby, offset - start);
}

}  // namespace platform
