/*
 * Judges one code unit by the rules of an input mode and answers it unchanged, converted, or as 0
 * to drop it. The functions keep no state and do not call each other; what they know of the text
 * comes from the context, so its text and length must be current for each unit judged.
 */
#include "keyboard/validation/BuiltInCharacterRules.h"

#include <string_view>

#include "keyboard/text/CodeUnits.h"
#include "keyboard/validation/CharacterClasses.h"

namespace nkb {

namespace {

constexpr std::u16string_view kEmailSpecials = u"!#$%&'*+-/=?^_`{|}~";

bool holds(char16_t unit, const CharacterContext& context) {
  return nkb::contains(context.accepted(), unit);
}

bool isSpaceOrApostrophe(char16_t unit) {
  return unit == u' ' || unit == u'\'';
}

}  // namespace

char16_t numericCharacter(NumericKind kind, char16_t c, const CharacterContext& context) {
  const std::int32_t pos = context.pos;
  const std::int32_t caret = context.caretPosition;
  const std::int32_t selectionStart = context.selectionStartPosition;
  // Nothing may go in front of a leading minus sign unless the selection covers it.
  if (pos == 0 && context.textLength > 0 && context.at(0) == u'-') {
    // For "-5" with caret and selection start both at 0, a digit at position 0 is dropped; with
    // one of them at 1, the minus is selected and the digit passes.
    const bool minusSelected =
        (caret == 0 && selectionStart > 0) || (selectionStart == 0 && caret > 0);
    if (!minusSelected) return 0;
  }
  if (isDigit(c)) return c;
  if (c == u'-' && (pos == 0 || caret == 0 || selectionStart == 0)) return c;
  if (kind == NumericKind::Decimal && (c == u'.' || c == u',')) {
    return !holds(u'.', context) && !holds(u',', context) ? c : 0;
  }
  if (kind == NumericKind::DecimalPoint && (c == u'.' || c == u',')) {
    // A comma turns into a point, so "1" and "," give "1.", and a later separator finds that point
    // and is dropped.
    return !holds(u'.', context) ? u'.' : 0;
  }
  return 0;
}

char16_t alphanumericCharacter(char16_t c) {
  return isAsciiLetter(c) || isDigit(c) ? c : 0;
}

char16_t nameCharacter(char16_t c, const CharacterContext& context) {
  const std::int32_t pos = context.pos;
  const char16_t before = context.at(std::int64_t{pos} - 1);
  // Only ASCII letters are cased; others fall through to the final 0. After an apostrophe either
  // case stands, so "O'Neil" and "O'neil" both pass, while "McD" becomes "Mcd".
  if (isCasedLetter(c)) {
    if (isLowercaseLetter(c) && (pos == 0 || before == u' ')) return toUpperAscii(c);
    if (isUppercaseLetter(c) && pos > 0 && !isSpaceOrApostrophe(before)) return toLowerAscii(c);
    return c;
  }
  // The unit now at pos would follow c, so both sides are checked; at the end of the text only the
  // left one exists.
  const bool neighboursFree = !(pos > 0 && isSpaceOrApostrophe(before)) &&
                              !(pos < context.textLength && isSpaceOrApostrophe(context.at(pos)));
  if (c == u'\'') return !holds(u'\'', context) && neighboursFree ? c : 0;
  if (c == u' ') return neighboursFree ? c : 0;
  return 0;
}

char16_t emailCharacter(char16_t c, const CharacterContext& context) {
  if (isLetter(c) || isDigit(c)) return c;
  if (c == u'@') return !nkb::contains(context.accepted(), u'@') ? c : 0;
  if (nkb::indexOf(kEmailSpecials, c) != -1) return c;
  if (c == u'.') {
    // These defaults let a dot into an empty text. When appending, both clamped indices land on
    // the last unit, so a dot after "a." is dropped.
    char16_t before = u' ';
    char16_t after = u'\n';
    if (context.textLength > 0) {
      const std::int64_t last = context.textLength - 1;
      before = context.at(nkb::clamp(context.pos, 0, last));
      after = context.at(nkb::clamp(std::int64_t{context.pos} + 1, 0, last));
    }
    return before != u'.' && after != u'.' ? c : 0;
  }
  return 0;
}

char16_t ipAddressCharacter(char16_t c, const CharacterContext& context) {
  const std::int32_t length = context.textLength;
  const std::int32_t lastDot = nkb::lastIndexOf(context.accepted(), u'.');
  if (lastDot == -1) {
    if (isDigit(c)) return length < 3 ? c : 0;
    if (c == u'.') return length > 0 ? c : 0;
    return 0;
  }
  // Counts the units after the last dot: "192.16" gives 6 - 1 - 3 = 2, so one more digit fits.
  if (isDigit(c)) return length - 1 - lastDot < 3 ? c : 0;
  if (c == u'.') {
    return lastDot != length - 1 && nkb::countOccurences(context.accepted(), u'.') < 3 ? c : 0;
  }
  return 0;
}

char16_t sentenceCharacter(char16_t c, const CharacterContext& context) {
  const std::int32_t pos = context.pos;
  // In "Hi. " the dot and space stand at 2 and 3, so a "y" at 4 becomes "Y".
  const bool startsSentence =
      pos == 0 || (pos > 1 && context.at(pos - 1) == u' ' && context.at(pos - 2) == u'.');
  if (isCasedLetter(c) && isLowercaseLetter(c) && startsSentence) return toUpperAscii(c);
  return c;
}

}  // namespace nkb
