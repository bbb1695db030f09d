#include "keyboard/bridge/KeyboardTraits.h"

#include <array>

#include "platform/TextInputTraits.h"

namespace nkb {

using platform::ReturnKeyType;

std::optional<std::int64_t> keyboardTypeForCode(std::int32_t code) {
  using platform::KeyboardType;
  static constexpr std::array<std::int64_t, 8> kValues = {
      KeyboardType::Default,      KeyboardType::ASCIICapable,
      KeyboardType::DecimalPad,   KeyboardType::URL,
      KeyboardType::NumberPad,    KeyboardType::PhonePad,
      KeyboardType::EmailAddress, KeyboardType::NumbersAndPunctuation,
  };
  if (code < 0 || code >= static_cast<std::int32_t>(kValues.size())) return std::nullopt;
  return kValues[static_cast<std::size_t>(code)];
}

std::optional<std::int64_t> autocapitalizationTypeForCode(std::int32_t code) {
  using platform::TextAutocapitalizationType;
  static constexpr std::array<std::int64_t, 4> kValues = {
      TextAutocapitalizationType::None,
      TextAutocapitalizationType::AllCharacters,
      TextAutocapitalizationType::Words,
      TextAutocapitalizationType::Sentences,
  };
  if (code < 0 || code >= static_cast<std::int32_t>(kValues.size())) return std::nullopt;
  return kValues[static_cast<std::size_t>(code)];
}

std::int64_t returnKeyTypeForCode(std::int32_t code, std::int32_t lineType, bool hasNext) {
  constexpr std::int32_t kMultiLineNewline = 2;
  switch (code) {
    case 0:
      if (lineType == kMultiLineNewline) return ReturnKeyType::Default;
      return hasNext ? ReturnKeyType::Next : ReturnKeyType::Done;
    case 1:
      return ReturnKeyType::Go;
    case 2:
      return ReturnKeyType::Send;
    case 3:
      return ReturnKeyType::Search;
    default:
      return ReturnKeyType::Default;
  }
}

std::optional<std::string_view> textContentTypeForAutofillType(std::int64_t autofillType) {
  using platform::TextContentType;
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
  if (autofillType < 1 || autofillType > static_cast<std::int64_t>(kContentTypes.size())) {
    return std::nullopt;
  }
  return kContentTypes[static_cast<std::size_t>(autofillType - 1)];
}

}  // namespace nkb
