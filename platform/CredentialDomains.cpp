/*
 * Turns a domain into the spelling that the public-suffix test expects, then gives the reason to
 * refuse it, or none. credentialDomainRefusal checks for an empty name or a NUL before it calls
 * the test, so the test never sees such a name.
 */
#include "platform/CredentialDomains.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace platform {

std::string listedDomainName(std::u16string_view domain) {
  std::string name;
  name.reserve(domain.size());
  const auto length = static_cast<std::int32_t>(domain.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 character;
    // Moves `at` past the whole character, two units for a surrogate pair, which is why the loop
    // header has no increment.
    U16_NEXT(domain.data(), at, length, character);
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    // A lone surrogate reads as U+FFFD, as the bridge reads every text.
    if (U_IS_SURROGATE(character)) character = 0xFFFD;
    std::uint8_t bytes[U8_MAX_LENGTH];
    std::int32_t count = 0;
    // Does no checking of its own, so lone surrogates must be replaced before this point.
    U8_APPEND_UNSAFE(bytes, count, character);
    name.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
  }
  // Removes a single dot: "Example.COM." gives "example.com", and "." gives an empty name, which
  // credentialNameRefusal then refuses.
  if (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

std::optional<std::string> credentialNameRefusal(const std::string& name) {
  if (name.empty()) return "the domain is empty";
  if (name.find('\0') != std::string::npos) return "the domain holds a NUL character";
  return std::nullopt;
}

std::string publicSuffixRefusal(const std::string& name) {
  return "the domain \"" + name + "\" is a public suffix, which no one site may save for";
}

std::optional<std::string> credentialDomainRefusal(std::u16string_view domain,
                                                   PublicSuffixTest isPublicSuffix) {
  const std::string name = listedDomainName(domain);
  if (auto refused = credentialNameRefusal(name)) return refused;
  if (isPublicSuffix(name)) return publicSuffixRefusal(name);
  return std::nullopt;
}

}  // namespace platform
