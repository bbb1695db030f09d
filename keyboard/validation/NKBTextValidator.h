#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/validation/NKBCharacterValidator.h"
#include "keyboard/validation/ValidationCodes.h"

namespace nkb {
struct FilterScratch;
}

// Filters a text one UTF-16 code unit at a time by the built-in mode in `validation`, or by the
// custom rule set in `validator` when the mode is NKB_VALIDATION_CUSTOM. Each code unit is judged
// against the output accepted before it. Unless the line type is NKB_LINE_TYPE_MULTI_LINE_NEWLINE,
// CR and LF are dropped.
class NKBTextValidator {
 public:
  NKBTextValidator();
  ~NKBTextValidator();
  NKBTextValidator(const NKBTextValidator&) = delete;
  NKBTextValidator& operator=(const NKBTextValidator&) = delete;

  // Validates textToAppend, then text from caretPosition to its end (nothing of text when
  // caretPosition is at or past its end; from its start when caretPosition is negative), into
  // resultText; resultCaretPosition becomes caretPosition. Linear in the input's length.
  void validate(std::u16string_view text, std::u16string_view textToAppend,
                std::int32_t caretPosition, std::int32_t selectionStartPosition);

  // The result for code unit c standing at pos in text[0 .. textLength-1]; 0 drops it. Callers
  // keep 0 <= pos <= textLength; the text is read only below textLength.
  char16_t validateChar(char16_t c, const char16_t* text, std::int32_t textLength, std::int32_t pos,
                        std::int32_t caretPosition, std::int32_t selectionStartPosition) const;

  nkb::ValidationMode validation() const { return validation_; }
  void setValidation(nkb::ValidationMode value) { validation_ = value; }
  nkb_LineType lineType() const { return lineType_; }
  void setLineType(nkb_LineType value) { lineType_ = value; }
  const std::shared_ptr<NKBCharacterValidator>& validator() const { return validator_; }
  void setValidator(std::shared_ptr<NKBCharacterValidator> value) { validator_ = std::move(value); }

  // Empty until the first validation; valid until the next one.
  std::u16string_view resultText() const { return {result_.units.get(), result_.size}; }
  std::int32_t resultCaretPosition() const { return resultCaretPosition_; }

 private:
  nkb::ValidationMode validation_ = NKB_VALIDATION_NONE;
  nkb_LineType lineType_ = NKB_LINE_TYPE_SINGLE_LINE;
  std::shared_ptr<NKBCharacterValidator> validator_;
  // Code units that a pass overwrites: growing the buffer writes nothing into it (a string's
  // growth would fill it with zeros first, a tenth of a fast pass).
  struct Units {
    std::unique_ptr<char16_t[]> units;
    std::size_t capacity = 0;
    std::size_t size = 0;
  };
  Units result_;
  std::int32_t resultCaretPosition_ = 0;

  // Reused between validations: the buffer the next result is written into, and what custom
  // rules keep per code unit.
  Units scratch_;
  std::unique_ptr<nkb::FilterScratch> filterScratch_;
};
