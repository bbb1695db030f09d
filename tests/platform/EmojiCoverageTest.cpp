/*
 * Checks the built-in emoji ranges against ICU, then which source answers when the platform is
 * asked for its emoji coverage. The built-in ranges are the fallback, and a provider set in the
 * shared Environment goes before them as long as it has an answer. The `source` text tells the two
 * apart. The fixture resets the Environment after each test so that no provider is left for the
 * next.
 */
#include "platform/EmojiCoverage.h"

#include <gtest/gtest.h>
#include <unicode/uniset.h>

#include <memory>
#include <optional>

#include "platform/Environment.h"
#include "unicode-tables/EmojiPropertyTable.h"

namespace {

using Ranges = std::vector<std::pair<char32_t, char32_t>>;

// The generated table against ICU, asked here at run time for the same properties.
TEST(EmojiPropertyTableTest, HoldsExactlyTheCodePointsWithTheEmojiProperties) {
  // ICU calls do nothing when handed a status that already holds a failure, so it must start as
  // U_ZERO_ERROR.
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet expected(u"[[:Emoji:][:Emoji_Component:][:Extended_Pictographic:]]",
                                 status);
  ASSERT_TRUE(U_SUCCESS(status));
  Ranges icuRanges;
  // ICU gives its ranges in ascending order with both ends included, the same form as the table,
  // so the two lists can be compared directly.
  for (int32_t i = 0; i < expected.getRangeCount(); ++i) {
    icuRanges.emplace_back(expected.getRangeStart(i), expected.getRangeEnd(i));
  }
  const auto table = nkb::unicode::emojiPropertyRanges();
  EXPECT_EQ(Ranges(table.begin(), table.end()), icuRanges);

  // Ascending, disjoint and not touching: each range is as wide as it can be.
  for (std::size_t i = 1; i < table.size(); ++i) {
    // Ends are inclusive, hence the + 1: after a range that ends at 0x39, one starting at 0x3A
    // would touch it and belong to it, so the next may start at 0x3B at the earliest.
    EXPECT_GT(table[i].first, table[i - 1].second + 1) << i;
  }
  const platform::EmojiCoverage fallback = platform::emojiPropertyCoverage();
  EXPECT_EQ(fallback.ranges, icuRanges);
  EXPECT_EQ(fallback.source, "Unicode emoji properties");
}

class EmojiCoverageTest : public ::testing::Test {
 protected:
  void TearDown() override { env().reset(std::make_shared<platform::ManualClock>()); }
  static platform::Environment& env() { return platform::Environment::current(); }

  // The test keeps its own pointer to the provider and changes `answer` after handing it over. An
  // empty optional means there is no font.
  struct Provider : platform::EmojiCoverageProvider {
    std::optional<platform::EmojiCoverage> answer;
    std::optional<platform::EmojiCoverage> colorEmojiCoverage() const override { return answer; }
  };
};

TEST_F(EmojiCoverageTest, TheDevicesProviderAnswersElseTheUnicodeProperties) {
  const platform::EmojiCoverage fallback = platform::emojiPropertyCoverage();
  env().reset(std::make_shared<platform::ManualClock>());
  EXPECT_EQ(platform::colorEmojiCoverage().ranges, fallback.ranges) << "a bare platform";

  auto provider = std::make_shared<Provider>();
  provider->answer = platform::EmojiCoverage{{{0x1F600, 0x1F64F}}, "Test Emoji"};
  env().setEmojiCoverageProvider(provider);
  const platform::EmojiCoverage font = platform::colorEmojiCoverage();
  EXPECT_EQ(font.source, "Test Emoji");
  EXPECT_EQ(font.ranges, (Ranges{{0x1F600, 0x1F64F}}));

  // The provider is not set again, so this also shows that the earlier answer is not kept.
  provider->answer.reset();
  EXPECT_EQ(platform::colorEmojiCoverage().source, fallback.source) << "the device has no font";

  // With an answer in place again, only the loss of the provider can explain the fallback below.
  provider->answer = platform::EmojiCoverage{{}, "Test Emoji"};
  env().reset(std::make_shared<platform::ManualClock>());
  EXPECT_EQ(env().emojiCoverageProvider(), nullptr);
  EXPECT_EQ(platform::colorEmojiCoverage().source, fallback.source) << "a reset forgets it";
}

}  // namespace
