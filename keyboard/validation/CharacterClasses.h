#pragma once

#include <cstdint>

// The character classes that validation tests, each on a single UTF-16 code unit (so the halves
// of a surrogate pair belong to none of them), looked up in one table that the build generates
// from ICU's general categories (cmake/NkbUnicodeTables.cmake).
namespace nkb {

enum CharacterClass : std::uint8_t {
  kLetter = 1 << 0,        // general categories L and M
  kLowercase = 1 << 1,     // Ll
  kUppercase = 1 << 2,     // Lu and Lt
  kDigit = 1 << 3,         // 0-9 only
  kAsciiLetter = 1 << 4,   // A-Z and a-z only
  kEmailSpecial = 1 << 5,  // !#$%&'*+-/=?^_`{|}~
};

// One byte of CharacterClass bits per code unit; constant.
extern const std::uint8_t kCharacterClassTable[0x10000];

inline std::uint8_t characterClasses(char16_t c) {
  return kCharacterClassTable[c];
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
