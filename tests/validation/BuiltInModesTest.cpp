/*
 * Pins down what each validation mode lets through, at three levels. ModeCase sends a whole text
 * through relayValidate by mode code and line type, CaretCase validates a text around a caret with
 * an NKBTextValidator, and CharCase asks validateChar about a single code unit. Each fixture has
 * one parameterised test that reads its row with GetParam, so covering another rule means adding a
 * row. Units are judged in order against what was accepted before them, so an expected text often
 * hinges on an earlier unit having been dropped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "keyboard/validation/NKBTextValidator.h"
#include "tests/validation/ValidationTestSupport.h"

namespace {

// Drops line breaks, both \r and \n, even in a mode that keeps everything else.
constexpr std::int32_t kSingleLine = 0;
constexpr std::int32_t kMultiLineSubmit = 1;
// Lets line breaks through, but only where the mode itself accepts them: Integer still turns
// "1\n2" into "12".
constexpr std::int32_t kMultiLineNewline = 2;

struct ModeCase {
  // A plain integer rather than the enum, so that a row can carry a code no mode has, such as 10
  // or -1.
  std::int32_t mode;  // the code, as a configuration carries it
  std::int32_t lineType;
  std::u16string input;
  std::u16string expected;
};

class BuiltInModes : public testing::TestWithParam<ModeCase> {};

TEST_P(BuiltInModes, ValidatesTheWholeTextAsTheRelayDoes) {
  const ModeCase& c = GetParam();
  const auto result = relayValidate(c.mode, c.lineType, c.input);
  // Both sides go through printable, so a failure shows surrogates and control characters legibly.
  EXPECT_EQ(printable(result), printable(c.expected)) << "input " << printable(c.input);
}

// A minus sign stands only at the front: "12-3" loses it, and "--5" keeps the first and loses the
// second. A dropped unit does not end the text, so "1.5" becomes "15".
INSTANTIATE_TEST_SUITE_P(
    Integer, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_INTEGER, kSingleLine, u"12-3", u"123"},
                    ModeCase{NKB_VALIDATION_INTEGER, kSingleLine, u"-5", u"-5"},
                    ModeCase{NKB_VALIDATION_INTEGER, kSingleLine, u"--5", u"-5"},
                    ModeCase{NKB_VALIDATION_INTEGER, kSingleLine, u"1.5", u"15"},
                    ModeCase{NKB_VALIDATION_INTEGER, kSingleLine, u"1a2 3", u"123"}));

// Either separator is accepted, but only the first one: in "1,5.2" the comma stays as it is and
// the later full stop goes, giving "1,52".
INSTANTIATE_TEST_SUITE_P(
    Decimal, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_DECIMAL, kSingleLine, u"1,5.2", u"1,52"},
                    ModeCase{NKB_VALIDATION_DECIMAL, kSingleLine, u"1.5", u"1.5"},
                    ModeCase{NKB_VALIDATION_DECIMAL, kSingleLine, u"-1.5-", u"-1.5"},
                    ModeCase{NKB_VALIDATION_DECIMAL, kSingleLine, u".,5", u".5"}));

// A comma is turned into a full stop and then counts as the one separator, so in "-,5," the first
// becomes '.' and the last is dropped.
INSTANTIATE_TEST_SUITE_P(
    DecimalPoint, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_DECIMAL_POINT, kSingleLine, u"1,5", u"1.5"},
                    ModeCase{NKB_VALIDATION_DECIMAL_POINT, kSingleLine, u"1.5,2", u"1.52"},
                    ModeCase{NKB_VALIDATION_DECIMAL_POINT, kSingleLine, u"-,5,", u"-.5"}));

// Only ASCII letters and digits pass; an accented letter is dropped, not reduced to its base
// letter.
INSTANTIATE_TEST_SUITE_P(
    Alphanumeric, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_ALPHANUMERIC, kSingleLine, u"a-b c1", u"abc1"},
                    ModeCase{NKB_VALIDATION_ALPHANUMERIC, kSingleLine, u"\u00e9t\u00e9", u"t"},
                    ModeCase{NKB_VALIDATION_ALPHANUMERIC, kSingleLine, u"Zz09", u"Zz09"}));

// A letter is raised at the start and after a space, and lowered inside a word. After an
// apostrophe its case is left alone, hence "O'neil" but "O'Neil". A word keeps one apostrophe, and
// none directly after a space: in "a ' b" the apostrophe goes, the second space then follows the
// first and goes too, leaving "A B".
INSTANTIATE_TEST_SUITE_P(
    Name, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"john o'neil", u"John O'neil"},
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"JOHN", u"John"},
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"O'NEIL", u"O'Neil"},
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"ann  lee", u"Ann Lee"},
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"o'n'e", u"O'ne"},
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"ab1c", u"Abc"},
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u" 'a", u" A"},
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"a ' b", u"A B"},
                    // Not cased in the C locale: accented letters are dropped.
                    ModeCase{NKB_VALIDATION_NAME, kSingleLine, u"\u00e9mile", u"Mile"}));

// Tidies the characters without proving an address valid: a second '@' and a full stop right after
// another are dropped, yet a leading full stop or '@' stays. Letters beyond ASCII are kept, unlike
// in Alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    EmailAddress, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u"a..b", u"a.b"},
                    ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u"a@b@c", u"a@bc"},
                    ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u"@@a", u"@a"},
                    ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u"a b", u"ab"},
                    ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u".a", u".a"},
                    ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u"!#$%&'*+-/=?^_`{|}~",
                             u"!#$%&'*+-/=?^_`{|}~"},
                    ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u"j\u00f6rg@\u00e9x.com",
                             u"j\u00f6rg@\u00e9x.com"},
                    ModeCase{NKB_VALIDATION_EMAIL_ADDRESS, kSingleLine, u"a,b;c(d)", u"abcd"}));

INSTANTIATE_TEST_SUITE_P(
    IPAddress, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_IP_ADDRESS, kSingleLine, u"192.168.001.1",
                             u"192.168.001.1"},
                    ModeCase{NKB_VALIDATION_IP_ADDRESS, kSingleLine, u"1234", u"123"},
                    ModeCase{NKB_VALIDATION_IP_ADDRESS, kSingleLine, u"1..2", u"1.2"},
                    ModeCase{NKB_VALIDATION_IP_ADDRESS, kSingleLine, u"1.2.3.4.5", u"1.2.3.45"},
                    ModeCase{NKB_VALIDATION_IP_ADDRESS, kSingleLine, u".1", u"1"},
                    ModeCase{NKB_VALIDATION_IP_ADDRESS, kSingleLine, u"1.2345", u"1.234"},
                    ModeCase{NKB_VALIDATION_IP_ADDRESS, kSingleLine, u"1a.b2", u"1.2"}));

// A letter is raised at the start or when exactly a full stop and one space precede it. With two
// spaces, "there" stays lower case, and '!' does not end a sentence. An accented letter keeps its
// case.
INSTANTIATE_TEST_SUITE_P(
    Sentence, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_SENTENCE, kSingleLine, u"hello. world",
                             u"Hello. World"},
                    ModeCase{NKB_VALIDATION_SENTENCE, kSingleLine, u"hello.world", u"Hello.world"},
                    ModeCase{NKB_VALIDATION_SENTENCE, kSingleLine, u"hi.  there", u"Hi.  there"},
                    ModeCase{NKB_VALIDATION_SENTENCE, kSingleLine, u"\u00e9t\u00e9. \u00e9t\u00e9",
                             u"\u00e9t\u00e9. \u00e9t\u00e9"},
                    ModeCase{NKB_VALIDATION_SENTENCE, kSingleLine, u"a! b. c", u"A! b. C"}));

// The line type is applied on top of the mode. A line break does not begin a sentence, so "a\nb"
// becomes "A\nb". With no rule set given, Custom keeps every unit here that the line type allows.
INSTANTIATE_TEST_SUITE_P(
    LineRule, BuiltInModes,
    testing::Values(ModeCase{NKB_VALIDATION_INTEGER, kSingleLine, u"1\n2", u"12"},
                    ModeCase{NKB_VALIDATION_INTEGER, kMultiLineSubmit, u"1\r\n2", u"12"},
                    ModeCase{NKB_VALIDATION_SENTENCE, kMultiLineNewline, u"a\nb", u"A\nb"},
                    ModeCase{NKB_VALIDATION_SENTENCE, kMultiLineNewline, u"a\r\nb", u"A\r\nb"},
                    ModeCase{NKB_VALIDATION_INTEGER, kMultiLineNewline, u"1\n2", u"12"},
                    ModeCase{NKB_VALIDATION_NONE, kSingleLine, u"a\r\nb", u"ab"},
                    ModeCase{NKB_VALIDATION_NONE, kMultiLineNewline, u"a\r\nb", u"a\r\nb"},
                    // Unknown line types act as MultiLineSubmit.
                    ModeCase{NKB_VALIDATION_SENTENCE, 7, u"a\nb", u"Ab"},
                    ModeCase{NKB_VALIDATION_SENTENCE, -1, u"a\rb", u"Ab"},
                    ModeCase{NKB_VALIDATION_CUSTOM, kSingleLine, u"a\nb", u"ab"},
                    ModeCase{NKB_VALIDATION_CUSTOM, kMultiLineNewline, u"a\nb\u00e9",
                             u"a\nb\u00e9"}));

// An unknown mode lets nothing through, not even the line break that this line type would allow.
INSTANTIATE_TEST_SUITE_P(UnknownMode, BuiltInModes,
                         testing::Values(ModeCase{10, kSingleLine, u"abc 123", u""},
                                         ModeCase{-1, kMultiLineNewline, u"a\n", u""}));

TEST(BuiltInModesNul, CodeUnitZeroIsDroppedInEveryMode) {
  // The explicit length is needed, as a constructor from the bare literal would stop at the NUL.
  const std::u16string input(u"a\0b-1.2@3", 9);
  for (std::int32_t mode = 0; mode <= 9; ++mode) {
    for (std::int32_t lineType : {kSingleLine, kMultiLineNewline}) {
      const auto result = relayValidate(mode, lineType, input);
      EXPECT_EQ(result.find(u'\0'), std::u16string::npos) << "mode " << mode;
    }
  }
}

// A lone surrogate and U+FFFF pass unchanged: the mode does not ask whether the text is
// well-formed.
TEST(BuiltInModesNul, NoneKeepsEverythingButNul) {
  const std::u16string input(u"a\0\xD800\xFFFF b", 6);
  EXPECT_EQ(relayValidate(0, kMultiLineNewline, input), std::u16string(u"a\xD800\xFFFF b"));
}

// ---- the caret and the text before it ----

struct CaretCase {
  nkb_CharacterValidation mode;
  // Only the part from the caret on reaches the result; what stands before it gives way to
  // textToAppend.
  std::u16string text;
  std::u16string textToAppend;
  // May lie outside the text: 9 in "abc" leaves nothing to follow, and -1 takes in the whole text
  // as 0 would.
  std::int32_t caret;
  std::int32_t selectionStart;
  std::u16string expected;
};

class CaretAndText : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretAndText, AppendsTheTextAfterTheCaret) {
  const CaretCase& c = GetParam();
  NKBTextValidator validator;
  validator.setValidation(c.mode);
  validator.validate(c.text, c.textToAppend, c.caret, c.selectionStart);
  EXPECT_EQ(printable(validator.resultText()), printable(c.expected));
  // The caret comes back just as it was passed, even when it lies outside the text.
  EXPECT_EQ(validator.resultCaretPosition(), c.caret);
}

// In the Decimal row, "2," is accepted first; then ".5" follows from position 1 of "1.5", its full
// stop is refused because a comma is already there, and "2,5" remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretAndText,
    testing::Values(CaretCase{NKB_VALIDATION_NONE, u"abcdef", u"XY", 2, -1, u"XYcdef"},
                    CaretCase{NKB_VALIDATION_NONE, u"abc", u"XY", 3, -1, u"XY"},
                    CaretCase{NKB_VALIDATION_NONE, u"abc", u"XY", 9, -1, u"XY"},
                    CaretCase{NKB_VALIDATION_NONE, u"abc", u"XY", -1, -1, u"XYabc"},
                    CaretCase{NKB_VALIDATION_NONE, u"abc", u"", 0, -1, u"abc"},
                    // The text after the caret is judged against what textToAppend left.
                    CaretCase{NKB_VALIDATION_DECIMAL, u"1.5", u"2,", 1, -1, u"2,5"},
                    // A caret or selection start at 0 lets a minus sign stand anywhere.
                    CaretCase{NKB_VALIDATION_INTEGER, u"", u"1-2-3", 0, -1, u"1-2-3"},
                    CaretCase{NKB_VALIDATION_INTEGER, u"", u"1-2-3", 5, 0, u"1-2-3"},
                    CaretCase{NKB_VALIDATION_INTEGER, u"", u"1-2-3", 5, 2, u"123"}));

// The first call leaves "Ann Lee". The second takes that result as both inputs, so building the
// new text must not disturb what is still being read: "Ann Lee" is appended first, then "n Lee"
// from position 2.
TEST(CaretAndTextAliasing, InputMayBeThePreviousResult) {
  NKBTextValidator validator;
  validator.setValidation(NKB_VALIDATION_NAME);
  validator.validate(u"", u"ann  lee", 8, -1);
  validator.validate(validator.resultText(), validator.resultText(), 2, -1);
  EXPECT_EQ(printable(validator.resultText()), "Ann Leen Lee");
}

// Mode 0 drops little but U+0000 and line type 0 drops line breaks, so a validator that was never
// configured still does both.
TEST(TextValidatorDefaults, NewInstanceHasNoModeRulesOrResult) {
  NKBTextValidator validator;
  EXPECT_EQ(validator.validation(), 0);
  EXPECT_EQ(validator.lineType(), 0);
  EXPECT_EQ(validator.validator(), nullptr);
  EXPECT_TRUE(validator.resultText().empty());
  EXPECT_EQ(validator.resultCaretPosition(), 0);
}

// ---- validateChar over an arbitrary buffer ----

struct CharCase {
  nkb_CharacterValidation mode;
  char16_t c;
  // The buffer as it stands before c goes in; c is not part of it.
  std::u16string text;
  // Where c would go; a value equal to the length of the text means at its end.
  std::int32_t pos;
  std::int32_t caret;
  std::int32_t selectionStart;
  // The unit to insert, perhaps in another case, or 0 when c is refused.
  char16_t expected;
};

class ValidateChar : public testing::TestWithParam<CharCase> {};

TEST_P(ValidateChar, JudgesTheCodeUnitAtItsPosition) {
  const CharCase& c = GetParam();
  NKBTextValidator validator;
  validator.setValidation(c.mode);
  // Compared as integers, so that a refusal prints as a plain 0.
  EXPECT_EQ(static_cast<int>(validator.validateChar(c.c, c.text.data(),
                                                    static_cast<std::int32_t>(c.text.size()), c.pos,
                                                    c.caret, c.selectionStart)),
            static_cast<int>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateChar,
    testing::Values(
        // Nothing goes in front of a leading minus sign unless the selection covers it.
        CharCase{NKB_VALIDATION_INTEGER, u'5', u"-1", 0, 1, -1, 0},
        CharCase{NKB_VALIDATION_INTEGER, u'5', u"-1", 0, 0, 2, u'5'},
        CharCase{NKB_VALIDATION_INTEGER, u'5', u"-1", 0, 2, 0, u'5'},
        CharCase{NKB_VALIDATION_DECIMAL, u'-', u"-1", 0, 0, -1, 0},
        CharCase{NKB_VALIDATION_INTEGER, u'5', u"-1", 1, 1, -1, u'5'},
        // Name looks at the code unit after pos as well.
        CharCase{NKB_VALIDATION_NAME, u' ', u"ab", 1, 2, -1, u' '},
        CharCase{NKB_VALIDATION_NAME, u' ', u"a b", 1, 3, -1, 0},
        CharCase{NKB_VALIDATION_NAME, u'\'', u"a'b", 3, 3, -1, 0},
        CharCase{NKB_VALIDATION_NAME, u'B', u"a", 1, 1, -1, u'b'},
        CharCase{NKB_VALIDATION_NAME, u'b', u"a ", 2, 2, -1, u'B'},
        // EmailAddress: a full stop next to another one, either side.
        CharCase{NKB_VALIDATION_EMAIL_ADDRESS, u'.', u".a", 0, 0, -1, 0},
        CharCase{NKB_VALIDATION_EMAIL_ADDRESS, u'.', u"a.", 0, 0, -1, 0},
        CharCase{NKB_VALIDATION_EMAIL_ADDRESS, u'.', u"ab", 1, 1, -1, u'.'},
        CharCase{NKB_VALIDATION_EMAIL_ADDRESS, u'.', u"", 0, 0, -1, u'.'},
        CharCase{NKB_VALIDATION_IP_ADDRESS, u'1', u"1.234", 5, 5, -1, 0},
        CharCase{NKB_VALIDATION_IP_ADDRESS, u'.', u"1.2.3.4", 7, 7, -1, 0},
        CharCase{NKB_VALIDATION_SENTENCE, u'a', u". ", 2, 2, -1, u'A'},
        CharCase{NKB_VALIDATION_SENTENCE, u'a', u"x ", 2, 2, -1, u'a'},
        CharCase{NKB_VALIDATION_ALPHANUMERIC, u'\xD83D', u"", 0, 0, -1, 0}));

// For a buffer of 3, position 3 is still its end, so 4 is the first one outside. At INT32_MIN and
// INT32_MAX even stepping to a neighbouring position would overflow. The loop ignores the answers:
// it asks only that each call returns.
TEST(ValidateCharOutOfContract, PositionsOutsideTheBufferReadNothing) {
  NKBTextValidator validator;
  const std::u16string text = u"a.b";
  for (std::int32_t mode = 0; mode <= 10; ++mode) {
    validator.setValidation(nkb::validationModeForCode(mode));
    for (std::int32_t pos : {-5, -1, 4, 100, INT32_MIN, INT32_MAX}) {
      validator.validateChar(u'.', text.data(), 3, pos, 0, -1);
      validator.validateChar(u'a', text.data(), 3, pos, 0, -1);
      validator.validateChar(u'a', nullptr, 3, pos, 0, -1);
    }
  }
  // A null buffer reads as empty.
  validator.setValidation(NKB_VALIDATION_IP_ADDRESS);
  // Refused as a leading full stop, the same answer as for empty text; the stated length of 3 is
  // not believed when the buffer is null.
  EXPECT_EQ(validator.validateChar(u'.', nullptr, 3, 0, 0, -1), 0);
}

}  // namespace
