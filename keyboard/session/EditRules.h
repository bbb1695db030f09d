#pragma once

#include <cstdint>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"

namespace nkb {

// The rules of the field that the last show request named: what the user may type into it.
struct EditRules {
  bool emojisAllowed = false;
  ValidationMode characterValidation = NKB_VALIDATION_NONE;
  nkb_LineType lineType = NKB_LINE_TYPE_SINGLE_LINE;
  std::uint64_t characterLimit = 0;  // 0: none

  static EditRules from(const NKBNativeKeyboardConfiguration& configuration);
};

}  // namespace nkb
