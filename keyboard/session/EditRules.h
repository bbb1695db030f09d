#pragma once

#include <cstdint>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"

namespace nkb {

// The rules of the field that the last show request named: what the user may type into it.
struct EditRules {
  bool emojisAllowed = false;
  std::int32_t characterValidation = 0;  // nkb_CharacterValidation
  std::int32_t lineType = 0;             // nkb_LineType
  std::uint64_t characterLimit = 0;      // 0: none

  static EditRules from(const NKBNativeKeyboardConfiguration& configuration);
};

}  // namespace nkb
