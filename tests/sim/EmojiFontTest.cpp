/*
 * Checks that the simulated device takes its emoji coverage from the installed colour emoji font,
 * or from the Unicode property ranges when fontconfig finds none.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/EmojiCoverage.h"
#include "platform/fontconfig/FontconfigEmojiCoverage.h"
#include "platform/sim/SimulatedDevice.h"

namespace {

bool covers(const platform::EmojiCoverage& coverage, char32_t codePoint) {
  return std::any_of(coverage.ranges.begin(), coverage.ranges.end(), [&](const auto& range) {
    return range.first <= codePoint && codePoint <= range.second;
  });
}

TEST(EmojiFontTest, TheSimulatedPhoneAnswersFromTheInstalledColourEmojiFont) {
  platform::sim::SimulatedDevice::reset();
  const auto font = platform::fontconfig::FontconfigEmojiCoverage().colorEmojiCoverage();
  const platform::EmojiCoverage coverage = platform::colorEmojiCoverage();
  // A machine without such a font still tests the fallback, and returns before `font` is
  // dereferenced.
  if (!font) {
    EXPECT_EQ(coverage.source, platform::emojiPropertyCoverage().source)
        << "no colour emoji font installed: the Unicode properties stand in";
    return;
  }
  EXPECT_EQ(coverage.source, font->source);
  EXPECT_EQ(coverage.ranges, font->ranges);
  // Without this, a fallback posing as the font's answer could pass.
  EXPECT_NE(coverage.ranges, platform::emojiPropertyCoverage().ranges);
  EXPECT_TRUE(covers(coverage, 0x1F600));
  EXPECT_FALSE(covers(coverage, U'a'));
}

}  // namespace
