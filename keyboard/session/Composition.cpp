/*
 * Locates committed text from the last relayed marked range and the change in the text's length
 * since then.
 */
#include "keyboard/session/Composition.h"

#include <algorithm>

namespace nkb {

// With start 4, length 3 and textLength 10, a text now 8 long gives location 4 and length 1.
// `textLengthNow` must not be negative, or the clamp bounds cross.
Composition::Committed Composition::committedIn(std::int64_t textLengthNow) const {
  const std::int64_t location = std::clamp<std::int64_t>(start, 0, textLengthNow);
  const std::int64_t committed =
      std::clamp<std::int64_t>(length + textLengthNow - textLength, 0, textLengthNow - location);
  return {location, committed};
}

}  // namespace nkb
