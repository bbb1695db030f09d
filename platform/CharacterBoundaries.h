#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// User-perceived characters (grapheme clusters) of a UTF-16 text, cut where the current device's
// boundaries (Environment::textBoundaries) cut it.

// The start of the character that ends at or contains `offset`-1: where a backspace at
// `offset` deletes from. 0 when `offset` is 0 or less; the text's length caps `offset`.
std::int32_t previousCharacterBoundary(const std::u16string& text, std::int32_t offset);

// The text cut into user-perceived characters: an emoji with modifiers or a flag is one piece.
std::vector<std::u16string> userPerceivedCharacters(const std::u16string& text);

}  // namespace platform
