/*
 * Checks emoji detection and the delayed main-thread calls of NKBUtil. The fixture gives the
 * shared environment a fresh manual clock before each test, so time moves only when a test
 * advances the main queue, and no test has to wait.
 */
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
    // The environment outlives a single test; the reset keeps one test's clock from reaching the
    // next.
    environment().reset(clock_);
  }
  static platform::Environment& environment() { return platform::Environment::current(); }
  std::shared_ptr<platform::ManualClock> clock_;
};

TEST_F(NKBUtilTest, ContainsEmojiIgnoresTextCharactersTheEmojiFontAlsoCovers) {
  // Digits, '#' and '*' are bases of keycap emoji, so a check by font coverage alone would report
  // plain numbers as emoji.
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
  // Both calls must return the same object, so a caller may hold on to the reference.
  EXPECT_EQ(&set, &NKBUtil::emojiCharacterSet());
}

TEST_F(NKBUtilTest, RunOnMainThreadNeverRunsInsideTheCall) {
  std::vector<int> ran;
  // Even with no delay the function is queued, so a caller can finish its own work first. It
  // captures ran by reference, which must therefore live until the queue has run.
  NKBUtil::runOnMainThread([&] { ran.push_back(1); }, 0);
  EXPECT_TRUE(ran.empty());
  environment().mainQueue().advance(0);
  EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(NKBUtilTest, RunOnMainThreadKeepsDueTimeOrder) {
  std::vector<int> ran;
  NKBUtil::runOnMainThread([&] { ran.push_back(35); }, 3.5f);
  NKBUtil::runOnMainThread([&] { ran.push_back(1); }, 0.1f);
  // A negative delay counts as due at once, so this runs first although it was posted third.
  NKBUtil::runOnMainThread([&] { ran.push_back(0); }, -1);
  NKBUtil::runOnMainThread([&] { ran.push_back(2); }, 0.1f);
  environment().mainQueue().advance(0.09);
  EXPECT_EQ(ran, std::vector<int>{0});
  // The clock stands at 0.11, so both 0.1 s calls are due, and equal times keep the order of
  // posting. The advances stop just short of and just past each due time (3.49, then 3.51) to
  // leave room for float rounding.
  environment().mainQueue().advance(0.02);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  environment().mainQueue().advance(3.38);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  environment().mainQueue().advance(0.02);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 35}));
}

}  // namespace
