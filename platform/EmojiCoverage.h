#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

// The code points that the system's colour emoji font covers, as inclusive ranges in ascending
// order, and where they came from.
struct EmojiCoverage {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  std::string source;  // the font's family name, or "Unicode emoji properties"
};

// The colour emoji font's coverage, found through fontconfig; where no colour emoji font is
// installed, the code points with the Unicode properties Emoji, Emoji_Component or
// Extended_Pictographic stand in for it.
EmojiCoverage colorEmojiCoverage();

// The stand-in itself, for tests that must not depend on the fonts installed.
EmojiCoverage emojiPropertyCoverage();

}  // namespace platform
