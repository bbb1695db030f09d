/*
 * Finds an installed colour emoji font through fontconfig and lists the code points it covers as
 * inclusive ranges. Each call loads a configuration of its own, tries the family names in order
 * and stops at the first one whose match carries that very name. The matched font's character set
 * is then walked page by page in ascending order, so that neighbouring code points merge into
 * ranges.
 */
#include "platform/fontconfig/FontconfigEmojiCoverage.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace platform::fontconfig {
namespace {

// The target platform's colour emoji font is "AppleColorEmoji"; on Linux its counterpart is
// "Noto Color Emoji".
constexpr const char* kColorEmojiFamilies[] = {"Noto Color Emoji", "AppleColorEmoji",
                                               "Apple Color Emoji"};

struct FcDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcDeleter>;
using ConfigPtr = std::unique_ptr<FcConfig, FcDeleter>;

// Extends the last range when `codePoint` directly follows it, else opens a new one: 5, 6, 9
// become {5, 6} and {9, 9}. Code points must arrive in ascending order, since only the last range
// is looked at.
void appendCodePoint(std::vector<std::pair<char32_t, char32_t>>& ranges, char32_t codePoint) {
  if (!ranges.empty() && ranges.back().second + 1 == codePoint) {
    ranges.back().second = codePoint;
  } else {
    ranges.emplace_back(codePoint, codePoint);
  }
}

std::vector<std::pair<char32_t, char32_t>> rangesOf(const FcCharSet* charset) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  FcChar32 map[FC_CHARSET_MAP_SIZE];
  FcChar32 next = 0;
  for (FcChar32 base = FcCharSetFirstPage(charset, map, &next); base != FC_CHARSET_DONE;
       base = FcCharSetNextPage(charset, map, &next)) {
    for (unsigned word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
      for (unsigned bit = 0; bit < 32; ++bit) {
        // A page holds one bit per code point, 32 to a word: word 2, bit 3 stands for base + 67.
        if (map[word] & (1u << bit)) appendCodePoint(ranges, base + word * 32 + bit);
      }
    }
  }
  return ranges;
}

// The coverage of an installed font of exactly that family; none when fontconfig would fall
// back to another family.
std::optional<EmojiCoverage> coverageOfFamily(FcConfig* config, const char* family) {
  PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family)));
  if (!pattern) return std::nullopt;
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return std::nullopt;
  FcChar8* matchedFamily = nullptr;
  // FcFontMatch answers with the closest font even for an unknown family, so the name has to be
  // compared.
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(matchedFamily), family) != 0) {
    return std::nullopt;
  }
  // The character set still belongs to `match`, so its ranges are copied out before the match is
  // destroyed on return.
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &charset) != FcResultMatch) {
    return std::nullopt;
  }
  return EmojiCoverage{rangesOf(charset), family};
}

}  // namespace

std::optional<EmojiCoverage> FontconfigEmojiCoverage::colorEmojiCoverage() const {
  ConfigPtr config(FcInitLoadConfigAndFonts());
  if (!config) return std::nullopt;
  for (const char* family : kColorEmojiFamilies) {
    if (auto coverage = coverageOfFamily(config.get(), family)) return coverage;
  }
  return std::nullopt;
}

}  // namespace platform::fontconfig
