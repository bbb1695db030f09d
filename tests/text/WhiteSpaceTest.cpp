#include "unicode-tables/WhiteSpace.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

namespace {

// The table generated at build time against ICU at run time, for every code point.
TEST(WhiteSpace, AgreesWithIcuOnEveryCodePoint) {
  for (UChar32 codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    ASSERT_EQ(nkb::isWhiteSpace(static_cast<char32_t>(codePoint)),
              static_cast<bool>(u_isUWhiteSpace(codePoint)))
        << codePoint;
  }
  EXPECT_FALSE(nkb::isWhiteSpace(0x110000));
}

}  // namespace
