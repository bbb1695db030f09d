#include "platform/TextStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using platform::TextStorage;

void expectHolds(const TextStorage& storage, const std::u16string& expected,
                 const std::string& what) {
  ASSERT_EQ(storage.size(), expected.size()) << what;
  const auto [before, after] = storage.pieces();
  ASSERT_EQ(std::u16string(before) + std::u16string(after), expected) << what;
  ASSERT_TRUE(storage.equals(expected)) << what;
  if (!expected.empty()) {
    ASSERT_FALSE(storage.equals(expected.substr(1) + u'~')) << what;
    ASSERT_EQ(storage[expected.size() / 3], expected[expected.size() / 3]) << what;
    ASSERT_EQ(storage.substr(expected.size() / 4, 700), expected.substr(expected.size() / 4, 700))
        << what;
  }
}

// Edits at the end, runs of typing and deleting at one place, jumps elsewhere, pastes larger
// than the gap, and reads as one string in between: always the text a plain string makes.
TEST(TextStorage, EditsAnywhereHoldTheSameTextAsAString) {
  std::mt19937 random(22);
  std::u16string expected(20000, u'a');
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = u'a' + i % 26;
  TextStorage storage(expected);
  std::size_t place = 10000;
  for (int step = 0; step < 1200; ++step) {
    const std::uint32_t kind = random() % 10;
    if (kind == 0) place = random() % (expected.size() + 1);  // elsewhere
    if (kind == 1) place = expected.size();                   // at the end
    place = std::min(place, expected.size());
    std::size_t removed = 0;
    std::u16string inserted;
    if (kind == 2 && place > 0) {
      --place;
      removed = 1;  // a backspace
    } else if (kind == 3) {
      removed = std::min<std::size_t>(random() % 9000, expected.size() - place);
    } else if (kind == 4) {
      inserted.assign(4097 + random() % 3000, u'P');  // a paste larger than the gap
    } else {
      inserted.assign(1, static_cast<char16_t>(u'A' + random() % 26));
    }
    expected.replace(place, removed, inserted);
    storage.replace(place, removed, inserted);
    place += inserted.size();
    const std::string what = "step " + std::to_string(step);
    if (step % 97 == 0) {
      ASSERT_EQ(storage.str(), expected) << what;
    }
    if (step % 29 == 0) expectHolds(storage, expected, what);
  }
  expectHolds(storage, expected, "end");
  storage.assign(u"new");
  expectHolds(storage, u"new", "assigned");
}

// The units of the text itself (the string str() handed out) may be inserted into it.
TEST(TextStorage, InsertingItsOwnUnits) {
  TextStorage storage(std::u16string(10000, u'x') + u"tail");
  storage.replace(5000, 0, u"mid");  // opens a gap
  const std::u16string& whole = storage.str();
  const std::u16string copy = whole;
  storage.replace(100, 0, std::u16string_view(whole).substr(5000, 3));
  EXPECT_EQ(storage.str(), copy.substr(0, 100) + u"mid" + copy.substr(100));
  storage.replace(storage.size(), 0, std::u16string_view(storage.str()).substr(0, 4));
  EXPECT_EQ(storage.str().substr(storage.size() - 8), u"tailxxxx");
}

}  // namespace
