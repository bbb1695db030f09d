#pragma once

#include <cstdint>

#include "unicode-tables/CharacterClassTable.h"

// The character classes that validation tests, each on a single UTF-16 code unit (so the halves
// of a surrogate pair belong to none of them), from the Unicode library's generated table.
namespace nkb {

using enum unicode::CharacterClass;

inline std::uint8_t characterClasses(char16_t c) {
  return unicode::kCharacterClassTable[c];
}
inline bool isLetter(char16_t c) {
  return characterClasses(c) & kLetter;
}
inline bool isLowercaseLetter(char16_t c) {
  return characterClasses(c) & kLowercase;
}
inline bool isUppercaseLetter(char16_t c) {
  return characterClasses(c) & kUppercase;
}
inline bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
inline bool isAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Case mapping of the C locale: only the ASCII letters change, whatever locale the process has
// set. A letter is "cased" when the two mappings differ, which makes the cased letters exactly
// the ASCII letters.
inline char16_t toUpperAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
inline char16_t toLowerAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
inline bool isCasedLetter(char16_t c) {
  return isLetter(c) && toUpperAscii(c) != toLowerAscii(c);
}

}  // namespace nkb
