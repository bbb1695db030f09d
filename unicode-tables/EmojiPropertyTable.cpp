/*
 * Compiles the generated ranges into a static array, so the returned span never dangles.
 */
#include "unicode-tables/EmojiPropertyTable.h"

namespace nkb::unicode {
namespace {

constexpr std::pair<char32_t, char32_t> kRanges[] = {
#include "EmojiPropertyTable.inc"
};

}  // namespace

std::span<const std::pair<char32_t, char32_t>> emojiPropertyRanges() {
  return kRanges;
}

}  // namespace nkb::unicode
