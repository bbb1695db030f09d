/*
 * Turns raw integer codes into the enum types, so that later code meets only named values or the
 * empty mode.
 */
#include "keyboard/validation/ValidationCodes.h"

namespace nkb {

ValidationMode validationModeForCode(std::int32_t code) {
  switch (code) {
    case NKB_VALIDATION_NONE:
    case NKB_VALIDATION_INTEGER:
    case NKB_VALIDATION_DECIMAL:
    case NKB_VALIDATION_ALPHANUMERIC:
    case NKB_VALIDATION_NAME:
    case NKB_VALIDATION_EMAIL_ADDRESS:
    case NKB_VALIDATION_IP_ADDRESS:
    case NKB_VALIDATION_SENTENCE:
    case NKB_VALIDATION_CUSTOM:
    case NKB_VALIDATION_DECIMAL_POINT:
      // The cast is reached only for the codes listed above; a new mode must be added there or it
      // reads as unknown.
      return static_cast<nkb_CharacterValidation>(code);
    default:
      return std::nullopt;
  }
}

nkb_LineType lineTypeForCode(std::int32_t code) {
  switch (code) {
    case NKB_LINE_TYPE_SINGLE_LINE:
    case NKB_LINE_TYPE_MULTI_LINE_NEWLINE:
      return static_cast<nkb_LineType>(code);
    default:
      return NKB_LINE_TYPE_MULTI_LINE_SUBMIT;
  }
}

}  // namespace nkb
