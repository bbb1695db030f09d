#include "platform/StorageBoundaries.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/CharacterBoundaries.h"

namespace {

using platform::TextStorage;

// Pieces whose boundaries depend on what comes before them: marks, joiners and pictographs,
// regional indicators (in pairs, by count), Hangul syllable parts, a Prepend unit, CR LF, a
// virama; and ASCII and Cyrillic between them.
const std::vector<std::u16string> kPieces = {
    u"a",      u"Z",      u" ",           u".",          u"\r",         u"\n",
    u"\u0301", u"\u200D", u"\U0001F468",  u"\U0001F3FD", u"\U0001F1EB", u"\U0001F1F7",
    u"\u1100", u"\u1161", u"\u11A8",      u"\uAC00",     u"\u0600",     u"\u0915",
    u"\u094D", u"\u0416", u"\u2764\uFE0F"};

std::u16string randomText(std::mt19937& random, int pieces) {
  std::u16string text;
  for (int i = 0; i < pieces; ++i) text += kPieces[random() % kPieces.size()];
  return text;
}

// Whatever it reads, the stored text gives every offset the boundary the whole text gives.
TEST(StorageBoundaries, MatchTheWholeTextsBoundaries) {
  std::mt19937 random(2026);
  for (int trial = 0; trial < 300; ++trial) {
    const std::u16string text = randomText(random, 1 + static_cast<int>(random() % 60));
    TextStorage storage(text);
    // A gap somewhere, as typing in the middle leaves one.
    const std::size_t at = random() % (text.size() + 1);
    storage.replace(at, 0, u"x");
    storage.replace(at, 1, u"");
    for (std::int32_t offset = -1; offset <= static_cast<std::int32_t>(text.size()) + 1; ++offset) {
      ASSERT_EQ(platform::previousCharacterBoundary(storage, offset),
                platform::previousCharacterBoundary(text, offset))
          << "trial " << trial << " offset " << offset;
    }
  }
}

// Past the search limit without a place to start from, the whole text is read: a long run of
// regional indicators pairs from the text's start.
TEST(StorageBoundaries, LongRunsWithoutAStartingPlaceReadTheWholeText) {
  std::u16string flags;
  for (int i = 0; i < platform::kBoundarySearchLimit + 3; ++i) flags += u"\U0001F1EB";
  for (const std::u16string& text : {flags, u"a" + flags, u"ab" + flags}) {
    const TextStorage storage(text);
    const auto end = static_cast<std::int32_t>(text.size());
    EXPECT_EQ(platform::previousCharacterBoundary(storage, end),
              platform::previousCharacterBoundary(text, end))
        << text.size();
  }
}

}  // namespace
