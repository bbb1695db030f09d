#include "demo/engine/FieldText.h"

#include <gtest/gtest.h>

namespace nkb::demo {
namespace {

// The bridge counts UTF-16 units; the game draws one cell (or bullet) per code point, and a bad
// byte sequence reads as one U+FFFD in both.
TEST(DemoFieldText, LengthsCountUtf16UnitsAndBulletsCountCodePoints) {
  struct Case {
    const char* text;
    std::int32_t utf16Units;
    std::string bullets;
  } cases[] = {
      {"", 0, ""},            // nothing
      {"abc", 3, "•••"},      // ASCII
      {"é", 1, "•"},          // two bytes, one unit
      {"a🎉b", 4, "•••"},      // a surrogate pair
      {"x\xff", 2, "••"},     // a byte that starts nothing
      {"\xF0\x9F", 1, "•"},   // a four-byte sequence cut short
      {"\xC0\xAF", 2, "••"},  // an overlong form: two bad bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Length(c.text), c.utf16Units) << c.text;
    EXPECT_EQ(bulletsFor(c.text), c.bullets) << c.text;
  }
}

}  // namespace
}  // namespace nkb::demo
