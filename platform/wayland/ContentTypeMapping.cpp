/*
 * Translates a text input's keyboard traits into the purpose and hints of the Wayland text-input
 * protocol. InputTraits::of() takes a snapshot of the input, and contentTypeFor() works on that
 * snapshot alone, with no state kept between calls. A purpose is a single value, so its sources
 * are tried in order and the first answer wins. Hints are bits, so each trait adds its own.
 */
#include "platform/wayland/ContentTypeMapping.h"

#include <string_view>

#include "platform/TextInput.h"
#include "platform/TextInputTraits.h"
#include "platform/TextView.h"
#include "text-input-unstable-v3-client-protocol.h"

namespace platform::wayland {
namespace {

// Separates a PIN from a password in secure entry. The decimal pad does not count, so a secure
// field with it gets the password purpose.
bool isNumberPad(std::int64_t keyboardType) {
  return keyboardType == KeyboardType::NumberPad ||
         keyboardType == KeyboardType::ASCIICapableNumberPad;
}

// An empty result means that the keyboard type names no special purpose, and purposeFor() goes on
// to the content type.
std::optional<std::uint32_t> purposeForKeyboardType(std::int64_t keyboardType) {
  switch (keyboardType) {
    case KeyboardType::NumberPad:
    case KeyboardType::ASCIICapableNumberPad:
      return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS;
    case KeyboardType::DecimalPad:
      return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER;
    case KeyboardType::PhonePad:
    case KeyboardType::NamePhonePad:
      return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE;
    case KeyboardType::URL:
    case KeyboardType::WebSearch:
      return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_URL;
    case KeyboardType::EmailAddress:
      return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL;
    default:  // default, ASCII, numbers and punctuation, Twitter: a full keyboard
      return std::nullopt;
  }
}

// Consulted only for a field that is not secure and whose keyboard type gave no purpose.
std::optional<std::uint32_t> purposeForContentType(std::string_view type) {
  if (type == TextContentType::Password || type == TextContentType::NewPassword) {
    return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PASSWORD;
  }
  if (type == TextContentType::OneTimeCode) return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS;
  if (type == TextContentType::Name || type == TextContentType::GivenName ||
      type == TextContentType::MiddleName || type == TextContentType::FamilyName) {
    return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NAME;
  }
  if (type == TextContentType::TelephoneNumber) return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE;
  return std::nullopt;  // user names and addresses: plain text
}

std::uint32_t purposeFor(const InputTraits& traits) {
  if (traits.secure) {
    return isNumberPad(traits.keyboardType) ? ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PIN
                                            : ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PASSWORD;
  }
  // The keyboard type outranks the content type: a visible field with the email keyboard and the
  // one-time-code content type gets EMAIL, not DIGITS.
  if (const auto purpose = purposeForKeyboardType(traits.keyboardType)) return *purpose;
  if (traits.contentType) {
    if (const auto purpose = purposeForContentType(*traits.contentType)) return *purpose;
  }
  return ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL;
}

// Yields exactly one of four hints, so hintsFor() never starts from an empty set.
std::uint32_t capitalizationHint(std::int64_t autocapitalizationType) {
  switch (autocapitalizationType) {
    case TextAutocapitalizationType::Sentences:
      return ZWP_TEXT_INPUT_V3_CONTENT_HINT_AUTO_CAPITALIZATION;
    case TextAutocapitalizationType::Words:
      return ZWP_TEXT_INPUT_V3_CONTENT_HINT_TITLECASE;
    case TextAutocapitalizationType::AllCharacters:
      return ZWP_TEXT_INPUT_V3_CONTENT_HINT_UPPERCASE;
    default:  // none: the keyboard starts in lower case and stays there
      return ZWP_TEXT_INPUT_V3_CONTENT_HINT_LOWERCASE;
  }
}

// Finds secrets in fields that show their text; an absent content type is not one.
bool isSecretContentType(const std::optional<std::string>& type) {
  return type && (*type == TextContentType::Password || *type == TextContentType::NewPassword ||
                  *type == TextContentType::OneTimeCode);
}

// A one-line field with sentence capitalisation, default autocorrection, a default keyboard and no
// content type gets AUTO_CAPITALIZATION, COMPLETION and SPELLCHECK. Made secure, it keeps the
// first and swaps the other two for HIDDEN_TEXT and SENSITIVE_DATA.
std::uint32_t hintsFor(const InputTraits& traits) {
  std::uint32_t hints = capitalizationHint(traits.autocapitalizationType);
  if (traits.secure) {
    hints |=
        ZWP_TEXT_INPUT_V3_CONTENT_HINT_HIDDEN_TEXT | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SENSITIVE_DATA;
  } else if (isSecretContentType(traits.contentType)) {
    // This branch comes before the autocorrection test, so a visible secret gets no completion or
    // spellcheck even with autocorrection on. Its text is not marked hidden.
    hints |= ZWP_TEXT_INPUT_V3_CONTENT_HINT_SENSITIVE_DATA;
  } else if (traits.autocorrectionType != TextAutocorrectionType::No) {
    hints |= ZWP_TEXT_INPUT_V3_CONTENT_HINT_COMPLETION | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SPELLCHECK;
  }
  if (traits.multiline) hints |= ZWP_TEXT_INPUT_V3_CONTENT_HINT_MULTILINE;
  if (traits.keyboardType == KeyboardType::ASCIICapable ||
      traits.keyboardType == KeyboardType::ASCIICapableNumberPad) {
    hints |= ZWP_TEXT_INPUT_V3_CONTENT_HINT_LATIN;
  }
  return hints;
}

}  // namespace

InputTraits InputTraits::of(const TextInput& input) {
  InputTraits traits;
  traits.keyboardType = input.keyboardType();
  traits.autocapitalizationType = input.autocapitalizationType();
  traits.autocorrectionType = input.autocorrectionType();
  traits.secure = input.isSecureTextEntry();
  // No trait tells the number of lines; being a TextView, or derived from one, decides it.
  traits.multiline = dynamic_cast<const TextView*>(&input) != nullptr;
  traits.contentType = input.textContentType();
  return traits;
}

ContentType contentTypeFor(const InputTraits& traits) {
  // Both members have the same integer type, so swapping them would still compile; purpose comes
  // first.
  return {purposeFor(traits), hintsFor(traits)};
}

}  // namespace platform::wayland
