/*
 * Bounds the offset, then leaves the cutting to the current environment's boundaries object.
 */
#include "platform/CharacterBoundaries.h"

#include <algorithm>

#include "platform/Environment.h"

namespace platform {

std::int32_t previousCharacterBoundary(const std::u16string& text, std::int32_t offset) {
  // In a three-unit text 9 becomes 3; an empty text gives 0 and returns before the lookup.
  offset = std::min(offset, static_cast<std::int32_t>(text.size()));
  if (offset <= 0) return 0;
  return Environment::current().textBoundaries().previousBoundary(text, offset);
}

std::vector<std::u16string> userPerceivedCharacters(const std::u16string& text) {
  return Environment::current().textBoundaries().characters(text);
}

}  // namespace platform
