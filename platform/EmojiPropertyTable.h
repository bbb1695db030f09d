#pragma once

#include <span>
#include <utility>

namespace platform {

// The code points with the Unicode properties Emoji, Emoji_Component or Extended_Pictographic,
// as inclusive ranges in ascending order. Its definition is generated at build time from the
// build host's ICU (platform/tables), so targets without ICU compile the same table.
std::span<const std::pair<char32_t, char32_t>> emojiPropertyRanges();

}  // namespace platform
