#include "keyboard/util/NKBUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Environment.h"

namespace {

class NKBUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = std::make_shared<platform::ManualClock>();
    environment().reset(clock_);
  }
  static platform::Environment& environment() { return platform::Environment::current(); }
  std::shared_ptr<platform::ManualClock> clock_;
};

TEST_F(NKBUtilTest, ContainsEmojiIgnoresTextCharactersTheEmojiFontAlsoCovers) {
  for (std::u16string text :
       {u"\n", u"", u" ", u"5", u"#", u"*", u"0123456789", u"Hello, world", u"\u00e9t\u00e9"}) {
    EXPECT_FALSE(NKBUtil::containsEmoji(text)) << std::string(text.begin(), text.end());
  }
}

TEST_F(NKBUtilTest, ContainsEmojiFindsASurrogatePairAnywhere) {
  const std::u16string grinning = u"\U0001F600";
  ASSERT_EQ(grinning.size(), 2u);
  for (std::u16string text : {grinning, u"ab" + grinning, grinning + u"cd", u"a" + grinning + u"b",
                              u"line\n" + grinning}) {
    EXPECT_TRUE(NKBUtil::containsEmoji(text));
  }
  // Only the exact one-character "\n" is exempt; a lone half of the pair is not an emoji.
  EXPECT_FALSE(NKBUtil::containsEmoji(u"a\nb"));
  EXPECT_FALSE(NKBUtil::containsEmoji(grinning.substr(0, 1)));
  EXPECT_FALSE(NKBUtil::containsEmoji(grinning.substr(1)));
}

TEST_F(NKBUtilTest, EmojiSetHoldsEmojiBeyondTheBasicPlaneButNotTheRemovedCharacters) {
  const auto& set = NKBUtil::emojiCharacterSet();
  EXPECT_TRUE(set.contains(0x1F600));
  EXPECT_TRUE(set.contains(0x2764));  // heavy black heart
  for (char16_t c : std::u16string_view(u" 0123456789#*")) EXPECT_FALSE(set.contains(c));
  EXPECT_FALSE(set.contains(u'a'));
  EXPECT_EQ(&set, &NKBUtil::emojiCharacterSet());
}

struct DensityCase {
  std::optional<std::int64_t> idiom;
  double scale;
  double pixels;
  double points;
};

TEST_F(NKBUtilTest, PixelAndPointConversionsFollowTheDeviceDensity) {
  const std::vector<DensityCase> cases = {
      {platform::Device::kPhone, 2, 326, 36},   // density 326
      {platform::Device::kTablet, 2, 264, 36},  // density 264
      {std::nullopt, 2, 326, 36},               // no idiom: phone
      {7, 1, 160, 72},                          // any other idiom: 160
  };
  for (const auto& c : cases) {
    environment().device().userInterfaceIdiom = c.idiom;
    environment().screen().scale = c.scale;
    EXPECT_DOUBLE_EQ(NKBUtil::pixelToPoints(c.pixels), c.points);
  }
  environment().device().userInterfaceIdiom = platform::Device::kPhone;
  environment().screen().scale = 2;
  EXPECT_DOUBLE_EQ(NKBUtil::pointsToPixels(72), 163);
  environment().device().userInterfaceIdiom = platform::Device::kTablet;
  EXPECT_DOUBLE_EQ(NKBUtil::pointsToPixels(72), 132);
  // Each conversion divides by the scale, so a round trip at scale 2 halves the value twice over.
  EXPECT_DOUBLE_EQ(NKBUtil::pointsToPixels(NKBUtil::pixelToPoints(264)), 66);
  environment().screen().scale = 1;
  EXPECT_DOUBLE_EQ(NKBUtil::pointsToPixels(NKBUtil::pixelToPoints(264)), 264);
}

TEST_F(NKBUtilTest, RunOnMainThreadNeverRunsInsideTheCall) {
  std::vector<int> ran;
  NKBUtil::runOnMainThread([&] { ran.push_back(1); }, 0);
  EXPECT_TRUE(ran.empty());
  environment().mainQueue().advance(0);
  EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(NKBUtilTest, RunOnMainThreadKeepsDueTimeOrder) {
  std::vector<int> ran;
  NKBUtil::runOnMainThread([&] { ran.push_back(35); }, 3.5f);
  NKBUtil::runOnMainThread([&] { ran.push_back(1); }, 0.1f);
  NKBUtil::runOnMainThread([&] { ran.push_back(0); }, -1);
  NKBUtil::runOnMainThread([&] { ran.push_back(2); }, 0.1f);
  environment().mainQueue().advance(0.09);
  EXPECT_EQ(ran, std::vector<int>{0});
  environment().mainQueue().advance(0.02);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  environment().mainQueue().advance(3.38);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  environment().mainQueue().advance(0.02);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 35}));
}

}  // namespace
