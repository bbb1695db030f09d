#pragma once

#include <cstdint>
#include <optional>

#include "nkb/nkb.h"

namespace nkb {

// A "characterValidation" mode; empty for a code that nkb.h does not name, which drops every
// code unit.
using ValidationMode = std::optional<nkb_CharacterValidation>;

// The codes as a configuration carries them, read once: an unknown validation code as the empty
// mode, an unknown line type as NKB_LINE_TYPE_MULTI_LINE_SUBMIT, which it acts as everywhere.
ValidationMode validationModeForCode(std::int32_t code);
nkb_LineType lineTypeForCode(std::int32_t code);

}  // namespace nkb
