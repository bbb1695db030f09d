#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "keyboard/validation/NKBTextValidator.h"

// Validates `text` with the rules the codes name (as a configuration reads them) the way the
// text relay does: the whole text as textToAppend, nothing before
// it, the caret at its end and an empty selection.
inline std::u16string relayValidate(std::int32_t validation, std::int32_t lineType,
                                    std::u16string_view text,
                                    std::shared_ptr<NKBCharacterValidator> ruleSet = nullptr) {
  NKBTextValidator validator;
  validator.setValidation(nkb::validationModeForCode(validation));
  validator.setLineType(nkb::lineTypeForCode(lineType));
  validator.setValidator(std::move(ruleSet));
  validator.validate(u"", text, static_cast<std::int32_t>(text.size()), -1);
  return std::u16string(validator.resultText());
}

// Readable failure messages for UTF-16 text: ASCII as is, everything else as \uXXXX.
inline std::string printable(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}
