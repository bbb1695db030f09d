#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/TextTypes.h"

namespace platform::wayland {

// The surrounding text that an input method is told: the field's text without the input
// method's own marked text, in UTF-8, with the cursor (the selection's end) and the anchor (its
// start) as byte offsets into it.
struct SurroundingText {
  std::string text;
  std::int32_t cursor = 0;
  std::int32_t anchor = 0;
  bool operator==(const SurroundingText&) const = default;
};

// A Wayland message holds at most 4 kB: longer texts are cut to the part around the selection.
inline constexpr std::size_t kMaxSurroundingTextBytes = 4000;

// The text around `selection` (UTF-16 offsets into `text`), at most `maxBytes` long; the marked
// text, when there is one, is left out and the cursor put where it was. Whole code points only;
// when the selection itself is too long, the part before the cursor is kept.
SurroundingText surroundingTextOf(const std::u16string& text, TextRange selection,
                                  std::optional<TextRange> marked,
                                  std::size_t maxBytes = kMaxSurroundingTextBytes);

}  // namespace platform::wayland
