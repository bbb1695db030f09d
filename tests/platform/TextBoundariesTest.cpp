#include "platform/TextBoundaries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CharacterBoundaries.h"
#include "platform/Clock.h"
#include "platform/DeviceTable.h"
#include "platform/Environment.h"

namespace {

TEST(TextBoundariesTest, CutsTextIntoUserPerceivedCharacters) {
  const std::u16string family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::u16string thumbs = u"\U0001F44D\U0001F3FD";
  const std::u16string flag = u"\U0001F1EB\U0001F1F7";
  const auto pieces = platform::userPerceivedCharacters(u"a" + family + thumbs + flag + u"e\u0301");
  EXPECT_EQ(pieces, (std::vector<std::u16string>{u"a", family, thumbs, flag, u"e\u0301"}));
  EXPECT_TRUE(platform::userPerceivedCharacters(u"").empty());
  // The text has five units, so 99 becomes 5, and the boundary before the four-unit flag is 1.
  EXPECT_EQ(platform::previousCharacterBoundary(u"a" + flag, 99), 1) << "offset capped";
  EXPECT_EQ(platform::previousCharacterBoundary(u"ab", -3), 0);
}

// Every character two code units long, to tell a device's boundaries from ICU's.
class PairBoundaries final : public platform::TextBoundaries {
 public:
  std::int32_t previousBoundary(const std::u16string&, std::int32_t offset) const override {
    asked.push_back(offset);
    // Rounds down to the even offset strictly before the given one: 4 gives 2 and 3 gives 2.
    return (offset - 1) / 2 * 2;
  }
  std::vector<std::u16string> characters(const std::u16string& text) const override {
    std::vector<std::u16string> pieces;
    for (std::size_t at = 0; at < text.size(); at += 2) pieces.push_back(text.substr(at, 2));
    return pieces;
  }
  // Mutable because the const previousBoundary records its offsets here.
  mutable std::vector<std::int32_t> asked;
};

TEST(TextBoundariesTest, ComeFromTheDeviceTableUntilTheNextProcess) {
  auto boundaries = std::make_shared<PairBoundaries>();
  platform::installDevice(
      {.clock = std::make_shared<platform::ManualClock>(), .textBoundaries = boundaries});
  EXPECT_EQ(platform::userPerceivedCharacters(u"abcde"),
            (std::vector<std::u16string>{u"ab", u"cd", u"e"}));
  EXPECT_EQ(platform::previousCharacterBoundary(u"abcd", 99), 2);
  EXPECT_EQ(platform::previousCharacterBoundary(u"abcd", 0), 0);
  // Offset 0 was answered without asking the device, so 4 is the sole entry.
  EXPECT_EQ(boundaries->asked, std::vector<std::int32_t>{4}) << "the offset is capped first";

  platform::Environment::current().reset(std::make_shared<platform::ManualClock>());
  EXPECT_EQ(platform::previousCharacterBoundary(u"abcd", 4), 3) << "the toolkit's own again";
}

}  // namespace
