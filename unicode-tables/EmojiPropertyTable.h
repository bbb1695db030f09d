#pragma once

#include <span>
#include <utility>

namespace nkb::unicode {

// The code points with the Unicode properties Emoji, Emoji_Component or Extended_Pictographic,
// as inclusive ranges in ascending order, none touching the next.
std::span<const std::pair<char32_t, char32_t>> emojiPropertyRanges();

}  // namespace nkb::unicode
