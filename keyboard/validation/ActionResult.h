#pragma once

#include <cstdint>

#include "keyboard/validation/CharacterClasses.h"
#include "keyboard/validation/NKBCharacterRule.h"

namespace nkb {

// The code unit that `action` with `value` makes of c; 0 drops it. Unknown actions keep c.
inline char16_t actionResult(char16_t c, std::int32_t action, std::int32_t value) {
  switch (static_cast<CharacterAction>(action)) {
    case CharacterAction::Allow:
      return c;
    case CharacterAction::Block:
      return 0;
    case CharacterAction::ToUpperCase:
      return isUppercaseLetter(c) ? c : toUpperAscii(c);
    case CharacterAction::ToLowerCase:
      return isLowercaseLetter(c) ? c : toLowerAscii(c);
    case CharacterAction::Replace:
      return static_cast<char16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
  }
  return c;
}

}  // namespace nkb
