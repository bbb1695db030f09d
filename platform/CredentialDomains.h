#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The public-suffix list as a device knows it: whether `domain` (lower case, without a trailing
// dot) is a name under which anyone may register one ("com", "co.uk", "github.io"). A name that
// the list does not know follows its default rule: its last label alone is a public suffix.
using PublicSuffixTest = bool (*)(std::string_view domain);

// `domain` as the list spells names: UTF-8, ASCII letters in lower case, no trailing dot.
std::string listedDomainName(std::u16string_view domain);

// Why credentials may not be saved for `domain`, or none. An empty name, or a public suffix:
// credentials saved for "co.uk" would be offered to every site under it.
std::optional<std::string> credentialDomainRefusal(std::u16string_view domain,
                                                   PublicSuffixTest isPublicSuffix);

// The parts of that rule, for a device that learns whether a name is a public suffix some other
// way: why no credentials may be saved for `name` (as listedDomainName spells it) whatever the
// list says, or none; and the refusal of `name` as a public suffix.
std::optional<std::string> credentialNameRefusal(const std::string& name);
std::string publicSuffixRefusal(const std::string& name);

}  // namespace platform
