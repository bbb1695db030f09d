/*
 * Holds compile-time constants only, with no state or logic. The integer traits are plain
 * std::int64_t values, not enums, so the compiler accepts a constant from the wrong struct:
 * KeyboardType::Twitter and ReturnKeyType::Done are both 9. The content types are string views
 * instead, and are compared by their text.
 */
#pragma once

#include <cstdint>
#include <string_view>

// The keyboard traits of a text input, as the target platform's integer values.
namespace platform {

// These numbers are the platform's own, so a value must not be renumbered or reordered for
// tidiness.
struct KeyboardType {
  static constexpr std::int64_t Default = 0;
  static constexpr std::int64_t ASCIICapable = 1;
  static constexpr std::int64_t NumbersAndPunctuation = 2;
  static constexpr std::int64_t URL = 3;
  static constexpr std::int64_t NumberPad = 4;
  static constexpr std::int64_t PhonePad = 5;
  static constexpr std::int64_t NamePhonePad = 6;
  static constexpr std::int64_t EmailAddress = 7;
  static constexpr std::int64_t DecimalPad = 8;
  static constexpr std::int64_t Twitter = 9;
  static constexpr std::int64_t WebSearch = 10;
  static constexpr std::int64_t ASCIICapableNumberPad = 11;
};

// Three states, not a flag: No is 1, so testing the value as a bool would read it as true.
struct TextAutocorrectionType {
  static constexpr std::int64_t Default = 0;
  static constexpr std::int64_t No = 1;
  static constexpr std::int64_t Yes = 2;
};

// Zero means None here, not a platform default as in the neighbouring structs, so a
// zero-initialized value turns capitalization off; sentence capitalization has to be set as 2.
struct TextAutocapitalizationType {
  static constexpr std::int64_t None = 0;
  static constexpr std::int64_t Words = 1;
  static constexpr std::int64_t Sentences = 2;
  static constexpr std::int64_t AllCharacters = 3;
};

struct ReturnKeyType {
  static constexpr std::int64_t Default = 0;
  static constexpr std::int64_t Go = 1;
  static constexpr std::int64_t Google = 2;
  static constexpr std::int64_t Join = 3;
  static constexpr std::int64_t Next = 4;
  static constexpr std::int64_t Route = 5;
  static constexpr std::int64_t Search = 6;
  static constexpr std::int64_t Send = 7;
  static constexpr std::int64_t Yahoo = 8;
  static constexpr std::int64_t Done = 9;
  static constexpr std::int64_t EmergencyCall = 10;
  static constexpr std::int64_t Continue = 11;
};

// The semantic content of a text input, which lets autofill offer matching suggestions.
struct TextContentType {
  // Each view points at a string literal, which lives for the whole program, so a view may be kept
  // without copying the text.
  static constexpr std::string_view Username = "username";
  static constexpr std::string_view Password = "password";
  // Kept apart from Password so that autofill can tell choosing a new password from entering a
  // saved one.
  static constexpr std::string_view NewPassword = "new-password";
  static constexpr std::string_view OneTimeCode = "one-time-code";
  static constexpr std::string_view Name = "name";
  static constexpr std::string_view GivenName = "given-name";
  static constexpr std::string_view MiddleName = "middle-name";
  static constexpr std::string_view FamilyName = "family-name";
  static constexpr std::string_view Location = "location";
  static constexpr std::string_view FullStreetAddress = "full-street-address";
  static constexpr std::string_view StreetAddressLine1 = "street-address-line1";
  static constexpr std::string_view StreetAddressLine2 = "street-address-line2";
  static constexpr std::string_view AddressCity = "address-city";
  static constexpr std::string_view AddressState = "address-state";
  // For one field holding both parts; AddressCity and AddressState serve forms that split them.
  static constexpr std::string_view AddressCityAndState = "address-city-and-state";
  static constexpr std::string_view CountryName = "country-name";
  static constexpr std::string_view PostalCode = "postal-code";
  static constexpr std::string_view TelephoneNumber = "telephone-number";
};

}  // namespace platform
