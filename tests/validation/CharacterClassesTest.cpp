/*
 * Checks the character predicates and the ASCII case mapping that the validation code builds on.
 * Two sweeps visit all 65536 code units, one comparing the letter predicates with ICU's general
 * categories and the other comparing case mapping with plain range checks. A parameterized table
 * between them pins single characters and is the only place here where the cased-letter predicate
 * is tested.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "keyboard/validation/CharacterClasses.h"

namespace {

// The table against ICU's categories, for every code unit.
TEST(CharacterClasses, AgreeWithIcuOnEveryCodeUnit) {
  // The counter is 32 bits wide because a char16_t would wrap from 0xFFFF to 0 and the loop would
  // never end.
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const auto type = u_charType(c);
    // The range test relies on ICU numbering its five letter categories consecutively, from
    // uppercase to other letter. Marks count as letters too, so U+0301 is one.
    const bool letter = (type >= U_UPPERCASE_LETTER && type <= U_OTHER_LETTER) ||
                        type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
                        type == U_COMBINING_SPACING_MARK;
    ASSERT_EQ(nkb::isLetter(c), letter) << unit;
    ASSERT_EQ(nkb::isLowercaseLetter(c), type == U_LOWERCASE_LETTER) << unit;
    ASSERT_EQ(nkb::isUppercaseLetter(c), type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER)
        << unit;
  }
}

struct ClassCase {
  char16_t c;
  bool letter;
  bool lower;
  bool upper;
  bool cased;
};

class NamedCharacters : public testing::TestWithParam<ClassCase> {};

TEST_P(NamedCharacters, BelongToTheirClasses) {
  const ClassCase& c = GetParam();
  EXPECT_EQ(nkb::isLetter(c.c), c.letter);
  EXPECT_EQ(nkb::isLowercaseLetter(c.c), c.lower);
  EXPECT_EQ(nkb::isUppercaseLetter(c.c), c.upper);
  EXPECT_EQ(nkb::isCasedLetter(c.c), c.cased);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedCharacters,
    testing::Values(ClassCase{u'a', true, true, false, true},
                    ClassCase{u'Z', true, false, true, true},
                    // Letters outside ASCII have no case in the C locale.
                    ClassCase{u'\u00e9', true, true, false, false},
                    ClassCase{u'\u01c5', true, false, true, false},   // title case counts as upper
                    ClassCase{u'\u0301', true, false, false, false},  // a combining mark
                    ClassCase{u'\u4e2d', true, false, false, false},
                    ClassCase{u'5', false, false, false, false},
                    ClassCase{u'\xd83d', false, false, false, false},  // surrogate halves
                    ClassCase{u'\xde00', false, false, false, false},
                    ClassCase{u'\0', false, false, false, false}));

TEST(CaseMapping, ChangesOnlyAsciiLetters) {
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const bool lower = c >= u'a' && c <= u'z';
    const bool upper = c >= u'A' && c <= u'Z';
    // The arithmetic is done in int: 'a' is 97 and gives 65, 'A'.
    ASSERT_EQ(nkb::toUpperAscii(c), lower ? c - 32 : c) << unit;
    ASSERT_EQ(nkb::toLowerAscii(c), upper ? c + 32 : c) << unit;
  }
}

}  // namespace
