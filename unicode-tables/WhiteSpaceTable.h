#pragma once

#include <span>

namespace nkb::unicode {

// The code points with Unicode's White_Space property, ascending (generated at build time, so that
// a build without the ICU library answers the same).
std::span<const char32_t> whiteSpaceCodePoints();

}  // namespace nkb::unicode
