#pragma once

#include <string_view>

namespace platform::web {

// The public-suffix list as a table compiled in at build time from the build machine's list
// (Debian's publicsuffix package, the one libpsl reads natively): a page has no list of its own.
// A platform::PublicSuffixTest.
bool isPublicSuffix(std::string_view domain);

}  // namespace platform::web
