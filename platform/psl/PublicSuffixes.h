#pragma once

#include <string_view>

namespace platform::psl {

// The public-suffix list through libpsl: the system's list (Debian's publicsuffix package) or,
// when that is missing or older, the one built into libpsl. A platform::PublicSuffixTest. Any
// thread may call.
bool isPublicSuffix(std::string_view domain);

}  // namespace platform::psl
