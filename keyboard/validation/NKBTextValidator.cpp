#include "keyboard/validation/NKBTextValidator.h"

#include <algorithm>
#include <array>
#include <limits>

#include "keyboard/validation/BuiltInCharacterRules.h"
#include "keyboard/validation/fast/WholeTextFilter.h"
#include "nkb/nkb.h"

// The mode and line type codes are the C interface's.
static_assert(static_cast<int>(CharacterValidation::None) == NKB_VALIDATION_NONE);
static_assert(static_cast<int>(CharacterValidation::Integer) == NKB_VALIDATION_INTEGER);
static_assert(static_cast<int>(CharacterValidation::Decimal) == NKB_VALIDATION_DECIMAL);
static_assert(static_cast<int>(CharacterValidation::Alphanumeric) == NKB_VALIDATION_ALPHANUMERIC);
static_assert(static_cast<int>(CharacterValidation::Name) == NKB_VALIDATION_NAME);
static_assert(static_cast<int>(CharacterValidation::EmailAddress) == NKB_VALIDATION_EMAIL_ADDRESS);
static_assert(static_cast<int>(CharacterValidation::IPAddress) == NKB_VALIDATION_IP_ADDRESS);
static_assert(static_cast<int>(CharacterValidation::Sentence) == NKB_VALIDATION_SENTENCE);
static_assert(static_cast<int>(CharacterValidation::Custom) == NKB_VALIDATION_CUSTOM);
static_assert(static_cast<int>(CharacterValidation::DecimalPoint) == NKB_VALIDATION_DECIMAL_POINT);
static_assert(static_cast<int>(LineType::SingleLine) == NKB_LINE_TYPE_SINGLE_LINE);
static_assert(static_cast<int>(LineType::MultiLineSubmit) == NKB_LINE_TYPE_MULTI_LINE_SUBMIT);
static_assert(static_cast<int>(LineType::MultiLineNewline) == NKB_LINE_TYPE_MULTI_LINE_NEWLINE);

namespace {

constexpr std::size_t kMaxLength = std::numeric_limits<std::int32_t>::max();

}  // namespace

NKBTextValidator::NKBTextValidator() : filterScratch_(std::make_unique<nkb::FilterScratch>()) {}

NKBTextValidator::~NKBTextValidator() = default;

void NKBTextValidator::validate(std::u16string_view text, std::u16string_view textToAppend,
                                std::int32_t caretPosition, std::int32_t selectionStartPosition) {
  // The text before the caret does not enter the result; a negative caret keeps all of it.
  const std::size_t tailStart = static_cast<std::size_t>(std::max(caretPosition, 0));
  std::u16string_view tail = tailStart < text.size() ? text.substr(tailStart) : u"";
  // Positions are 32-bit: code units past that many are not read.
  textToAppend = textToAppend.substr(0, kMaxLength);
  tail = tail.substr(0, kMaxLength - textToAppend.size());
  const std::array<std::u16string_view, 2> pieces{textToAppend, tail};

  // The inputs may be views of the result, so the result is built in scratch_ and swapped in.
  const std::size_t length = textToAppend.size() + tail.size();
  if (scratch_.capacity < length) {
    scratch_.units = std::make_unique_for_overwrite<char16_t[]>(length);
    scratch_.capacity = length;
  }
  const nkb::FilterSettings settings{validation_, lineType_, validator_.get(), caretPosition,
                                     selectionStartPosition};
  const std::int32_t kept =
      nkb::filterText(settings, pieces, scratch_.units.get(), *filterScratch_);
  scratch_.size = static_cast<std::size_t>(kept);
  std::swap(result_, scratch_);
  resultCaretPosition_ = caretPosition;
}

char16_t NKBTextValidator::validateChar(char16_t c, const char16_t* text, std::int32_t textLength,
                                        std::int32_t pos, std::int32_t caretPosition,
                                        std::int32_t selectionStartPosition) const {
  if (lineType_ != static_cast<std::int32_t>(LineType::MultiLineNewline) &&
      (c == u'\r' || c == u'\n')) {
    return 0;
  }
  const std::int32_t length = text ? std::max(textLength, 0) : 0;
  const nkb::CharacterContext context{text, length, pos, caretPosition, selectionStartPosition};
  switch (static_cast<CharacterValidation>(validation_)) {
    case CharacterValidation::None:
      return c;
    case CharacterValidation::Custom:
      return validator_ ? validator_->validate(c, text, length, pos, selectionStartPosition) : c;
    case CharacterValidation::Integer:
      return nkb::numericCharacter(nkb::NumericKind::Integer, c, context);
    case CharacterValidation::Decimal:
      return nkb::numericCharacter(nkb::NumericKind::Decimal, c, context);
    case CharacterValidation::DecimalPoint:
      return nkb::numericCharacter(nkb::NumericKind::DecimalPoint, c, context);
    case CharacterValidation::Alphanumeric:
      return nkb::alphanumericCharacter(c);
    case CharacterValidation::Name:
      return nkb::nameCharacter(c, context);
    case CharacterValidation::EmailAddress:
      return nkb::emailCharacter(c, context);
    case CharacterValidation::IPAddress:
      return nkb::ipAddressCharacter(c, context);
    case CharacterValidation::Sentence:
      return nkb::sentenceCharacter(c, context);
  }
  return 0;  // unknown modes drop every code unit
}
