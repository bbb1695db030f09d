/*
 * Maps the engine's numeric codes to platform trait values, mostly by using the code as an index
 * into a constant table. Codes outside a table give no value, so the caller can keep what it has;
 * the return key is the exception and falls back to the default.
 */
#include "keyboard/bridge/KeyboardTraits.h"

#include <array>

#include "nkb/nkb.h"
#include "platform/TextInputTraits.h"

namespace nkb {

using platform::ReturnKeyType;

std::optional<std::int64_t> keyboardTypeForCode(std::int32_t code) {
  using platform::KeyboardType;
  // The position in the table is the code, so the order matters: code 4 gives NumberPad. The
  // assertion below checks the length but cannot notice two entries swapped.
  static constexpr std::array<std::int64_t, 8> kValues = {
      KeyboardType::Default,      KeyboardType::ASCIICapable,
      KeyboardType::DecimalPad,   KeyboardType::URL,
      KeyboardType::NumberPad,    KeyboardType::PhonePad,
      KeyboardType::EmailAddress, KeyboardType::NumbersAndPunctuation,
  };
  static_assert(kValues.size() == NKB_KEYBOARD_TYPE_NUMBERS_AND_PUNCTUATION + 1);
  // The negative test comes before the cast to size_t, where -1 would turn into a huge index. Code
  // 7 is the last one accepted; 8 gives none.
  if (code < 0 || code >= static_cast<std::int32_t>(kValues.size())) return std::nullopt;
  return kValues[static_cast<std::size_t>(code)];
}

std::optional<std::int64_t> autocapitalizationTypeForCode(std::int32_t code) {
  using platform::TextAutocapitalizationType;
  // Indexed by code as above: 1 gives AllCharacters, 3 gives Sentences, and 4 gives none.
  static constexpr std::array<std::int64_t, 4> kValues = {
      TextAutocapitalizationType::None,
      TextAutocapitalizationType::AllCharacters,
      TextAutocapitalizationType::Words,
      TextAutocapitalizationType::Sentences,
  };
  static_assert(kValues.size() == NKB_AUTOCAPITALIZATION_SENTENCES + 1);
  if (code < 0 || code >= static_cast<std::int32_t>(kValues.size())) return std::nullopt;
  return kValues[static_cast<std::size_t>(code)];
}

std::int64_t returnKeyTypeForCode(std::int32_t code, std::int32_t lineType, bool hasNext) {
  switch (code) {
    case NKB_RETURN_KEY_AUTOMATIC:
      // The newline line type is tested first and wins over hasNext. For any other line type,
      // automatic gives Next when a field follows and Done when none does.
      if (lineType == NKB_LINE_TYPE_MULTI_LINE_NEWLINE) return ReturnKeyType::Default;
      return hasNext ? ReturnKeyType::Next : ReturnKeyType::Done;
    case NKB_RETURN_KEY_GO:
      return ReturnKeyType::Go;
    case NKB_RETURN_KEY_SEND:
      return ReturnKeyType::Send;
    case NKB_RETURN_KEY_SEARCH:
      return ReturnKeyType::Search;
    default:
      // Unknown codes end here as well, so a return key left from an earlier request does not
      // linger on a reused view.
      return ReturnKeyType::Default;
  }
}

std::optional<std::string_view> textContentTypeForAutofillType(std::int64_t autofillType) {
  using platform::TextContentType;
  // Types count from 1 and the table from 0: type 4 reads index 3, OneTimeCode, and type 18 reads
  // index 17, TelephoneNumber.
  static constexpr std::array<std::string_view, 18> kContentTypes = {
      TextContentType::Username,
      TextContentType::Password,
      TextContentType::NewPassword,
      TextContentType::OneTimeCode,
      TextContentType::Name,
      TextContentType::GivenName,
      TextContentType::MiddleName,
      TextContentType::FamilyName,
      TextContentType::Location,
      TextContentType::FullStreetAddress,
      TextContentType::StreetAddressLine1,
      TextContentType::StreetAddressLine2,
      TextContentType::AddressCity,
      TextContentType::AddressState,
      TextContentType::AddressCityAndState,
      TextContentType::CountryName,
      TextContentType::PostalCode,
      TextContentType::TelephoneNumber,
  };
  static_assert(kContentTypes.size() == NKB_AUTOFILL_TELEPHONE_NUMBER);
  static_assert(NKB_AUTOFILL_USERNAME == 1);  // the table starts at the first autofill type
  // Compared as 64-bit values before the subtraction and the cast, so 0 and negative types never
  // become an index.
  if (autofillType < 1 || autofillType > static_cast<std::int64_t>(kContentTypes.size())) {
    return std::nullopt;
  }
  return kContentTypes[static_cast<std::size_t>(autofillType - 1)];
}

}  // namespace nkb
