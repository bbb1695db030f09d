#pragma once

#include <cstdint>

// The character classes that validation tests, each on a single UTF-16 code unit (so the halves
// of a surrogate pair belong to none of them), looked up in one table that the build generates
// from ICU's general categories (generator/).
namespace nkb::unicode {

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

}  // namespace nkb::unicode
