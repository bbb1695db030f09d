#include "platform/TextBoundaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextBoundariesTest, CutsTextIntoUserPerceivedCharacters) {
  const std::u16string family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::u16string thumbs = u"\U0001F44D\U0001F3FD";
  const std::u16string flag = u"\U0001F1EB\U0001F1F7";
  const auto pieces = platform::userPerceivedCharacters(u"a" + family + thumbs + flag + u"e\u0301");
  EXPECT_EQ(pieces, (std::vector<std::u16string>{u"a", family, thumbs, flag, u"e\u0301"}));
  EXPECT_TRUE(platform::userPerceivedCharacters(u"").empty());
  EXPECT_EQ(platform::previousCharacterBoundary(u"a" + flag, 99), 1) << "offset capped";
  EXPECT_EQ(platform::previousCharacterBoundary(u"ab", -3), 0);
}

}  // namespace
