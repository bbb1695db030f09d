// The keyboard traits as text-input-v3's content purpose and hints: docs/wayland.md's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextInputTraits.h"
#include "platform/wayland/ContentTypeMapping.h"
#include "text-input-unstable-v3-client-protocol.h"

namespace {

using platform::KeyboardType;
using platform::TextAutocapitalizationType;
using platform::TextAutocorrectionType;
using platform::wayland::contentTypeFor;
using platform::wayland::InputTraits;

// Expected in each row whose capitalization is None, number and phone pads included. Hints are
// compared as a whole mask, so such a row has to name this bit even when it is about something
// else.
constexpr std::uint32_t kLower = ZWP_TEXT_INPUT_V3_CONTENT_HINT_LOWERCASE;
constexpr std::uint32_t kSentences = ZWP_TEXT_INPUT_V3_CONTENT_HINT_AUTO_CAPITALIZATION;
// The two bits are expected together, in the row that leaves autocorrection at Default. Rows with
// correction No expect neither, and so do the secure and password rows, although those ask for
// correction with Yes.
constexpr std::uint32_t kCorrect =
    ZWP_TEXT_INPUT_V3_CONTENT_HINT_COMPLETION | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SPELLCHECK;
// Expected in full when the secure flag is set. The "password" and "one-time-code" content types
// without that flag expect the sensitive-data bit alone, so those rows spell it out instead of
// using this constant.
constexpr std::uint32_t kSecret =
    ZWP_TEXT_INPUT_V3_CONTENT_HINT_HIDDEN_TEXT | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SENSITIVE_DATA;

// One row of the table: the traits that go in and the exact purpose and hints that must come out.
struct Case {
  // Printed when an expectation fails, as the loop gives no other clue to which row it was on.
  std::string name;
  InputTraits traits;
  std::uint32_t purpose;
  // A bit mask, unlike the purpose, which is a single value. An unexpected extra bit fails the row
  // just as a missing one does.
  std::uint32_t hints;
};

// Correction defaults to No, not Default, so a row that names only its keyboard type expects
// kLower without kCorrect. Arguments are positional: a row that sets a late one, such as the
// content type, must spell out those before it.
InputTraits traits(std::int64_t keyboardType,
                   std::int64_t capitalization = TextAutocapitalizationType::None,
                   std::int64_t correction = TextAutocorrectionType::No, bool secure = false,
                   bool multiline = false, std::optional<std::string> contentType = std::nullopt) {
  // The braces fill InputTraits by position. Secure and multiline are both bool, so swapping them
  // would still compile and quietly change what the rows test.
  return {keyboardType, capitalization, correction, secure, multiline, std::move(contentType)};
}

TEST(ContentTypeMappingTest, TraitsBecomeThePurposeAndHintsOfTheTable) {
  // Some rows settle which trait wins. A number pad gives DIGITS, but PIN once secure; "username"
  // gives NORMAL on the default keyboard, but EMAIL on the e-mail one. Each row expects exactly
  // one capitalization hint: Words gives TITLECASE in place of kLower, not on top of it.
  const std::vector<Case> cases = {
      {"default keyboard", traits(KeyboardType::Default), ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL,
       kLower},
      {"ASCII", traits(KeyboardType::ASCIICapable), ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL,
       kLower | ZWP_TEXT_INPUT_V3_CONTENT_HINT_LATIN},
      {"numbers and punctuation", traits(KeyboardType::NumbersAndPunctuation),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL, kLower},
      {"decimal pad", traits(KeyboardType::DecimalPad), ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER,
       kLower},
      {"number pad", traits(KeyboardType::NumberPad), ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS,
       kLower},
      {"phone pad", traits(KeyboardType::PhonePad), ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE,
       kLower},
      {"URL", traits(KeyboardType::URL), ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_URL, kLower},
      {"e-mail", traits(KeyboardType::EmailAddress), ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL,
       kLower},
      {"sentences, autocorrection by default",
       traits(KeyboardType::Default, TextAutocapitalizationType::Sentences,
              TextAutocorrectionType::Default),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL, kSentences | kCorrect},
      {"words", traits(KeyboardType::Default, TextAutocapitalizationType::Words),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL, ZWP_TEXT_INPUT_V3_CONTENT_HINT_TITLECASE},
      {"all characters", traits(KeyboardType::Default, TextAutocapitalizationType::AllCharacters),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL, ZWP_TEXT_INPUT_V3_CONTENT_HINT_UPPERCASE},
      {"multi-line",
       traits(KeyboardType::Default, TextAutocapitalizationType::None, TextAutocorrectionType::No,
              false, true),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL, kLower | ZWP_TEXT_INPUT_V3_CONTENT_HINT_MULTILINE},
      {"secure entry, never corrected",
       traits(KeyboardType::Default, TextAutocapitalizationType::None, TextAutocorrectionType::Yes,
              true),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PASSWORD, kLower | kSecret},
      {"a secret number pad is a PIN",
       traits(KeyboardType::NumberPad, TextAutocapitalizationType::None, TextAutocorrectionType::No,
              true),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PIN, kLower | kSecret},
      {"password content type",
       traits(KeyboardType::Default, TextAutocapitalizationType::None, TextAutocorrectionType::Yes,
              false, false, "password"),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PASSWORD,
       kLower | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SENSITIVE_DATA},
      {"one-time code",
       traits(KeyboardType::Default, TextAutocapitalizationType::None, TextAutocorrectionType::No,
              false, false, "one-time-code"),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS,
       kLower | ZWP_TEXT_INPUT_V3_CONTENT_HINT_SENSITIVE_DATA},
      {"given name",
       traits(KeyboardType::Default, TextAutocapitalizationType::Words, TextAutocorrectionType::No,
              false, false, "given-name"),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NAME, ZWP_TEXT_INPUT_V3_CONTENT_HINT_TITLECASE},
      {"telephone number",
       traits(KeyboardType::Default, TextAutocapitalizationType::None, TextAutocorrectionType::No,
              false, false, "telephone-number"),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE, kLower},
      {"the keyboard type wins over the content type",
       traits(KeyboardType::EmailAddress, TextAutocapitalizationType::None,
              TextAutocorrectionType::No, false, false, "username"),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL, kLower},
      {"user name: plain text",
       traits(KeyboardType::Default, TextAutocapitalizationType::None, TextAutocorrectionType::No,
              false, false, "username"),
       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL, kLower},
  };
  for (const Case& c : cases) {
    const auto type = contentTypeFor(c.traits);
    // EXPECT rather than ASSERT, so a wrong purpose still lets the hints and the remaining rows be
    // checked in the same run.
    EXPECT_EQ(type.purpose, c.purpose) << c.name;
    EXPECT_EQ(type.hints, c.hints) << c.name;
  }
}

}  // namespace
