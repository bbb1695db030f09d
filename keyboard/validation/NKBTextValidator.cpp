#include "keyboard/validation/NKBTextValidator.h"

#include <algorithm>
#include <array>
#include <limits>

#include "keyboard/validation/BuiltInCharacterRules.h"
#include "keyboard/validation/fast/WholeTextFilter.h"
#include "nkb/nkb.h"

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
    // Left unfilled: the pass writes every unit it keeps, and only those are read.
    scratch_.units.reset(new char16_t[length]);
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
  if (lineType_ != NKB_LINE_TYPE_MULTI_LINE_NEWLINE && (c == u'\r' || c == u'\n')) {
    return 0;
  }
  const std::int32_t length = text ? std::max(textLength, 0) : 0;
  const nkb::CharacterContext context{text, length, pos, caretPosition, selectionStartPosition};
  if (!validation_) return 0;  // an unknown mode drops every code unit
  switch (*validation_) {
    case NKB_VALIDATION_NONE:
      return c;
    case NKB_VALIDATION_CUSTOM:
      return validator_ ? validator_->validate(c, text, length, pos, selectionStartPosition) : c;
    case NKB_VALIDATION_INTEGER:
      return nkb::numericCharacter(nkb::NumericKind::Integer, c, context);
    case NKB_VALIDATION_DECIMAL:
      return nkb::numericCharacter(nkb::NumericKind::Decimal, c, context);
    case NKB_VALIDATION_DECIMAL_POINT:
      return nkb::numericCharacter(nkb::NumericKind::DecimalPoint, c, context);
    case NKB_VALIDATION_ALPHANUMERIC:
      return nkb::alphanumericCharacter(c);
    case NKB_VALIDATION_NAME:
      return nkb::nameCharacter(c, context);
    case NKB_VALIDATION_EMAIL_ADDRESS:
      return nkb::emailCharacter(c, context);
    case NKB_VALIDATION_IP_ADDRESS:
      return nkb::ipAddressCharacter(c, context);
    case NKB_VALIDATION_SENTENCE:
      return nkb::sentenceCharacter(c, context);
  }
  return 0;
}
