#pragma once

#include <optional>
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

// What a device says of its colour emoji font, registered in the Environment. Any thread may ask.
class EmojiCoverageProvider {
 public:
  virtual ~EmojiCoverageProvider() = default;
  // The font's coverage, or none when the device has no colour emoji font.
  virtual std::optional<EmojiCoverage> colorEmojiCoverage() const = 0;
};

// The colour emoji font's coverage, as the current Environment's provider gives it; where there
// is no provider, or it knows no colour emoji font, the code points with the Unicode properties
// Emoji, Emoji_Component or Extended_Pictographic stand in for it.
EmojiCoverage colorEmojiCoverage();

// The stand-in itself, for tests that must not depend on the fonts installed. It comes from a
// table generated at build time, so it needs no Unicode library at run time.
EmojiCoverage emojiPropertyCoverage();

}  // namespace platform
