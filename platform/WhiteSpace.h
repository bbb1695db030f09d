#pragma once

namespace platform {

// Whether the code point has Unicode's White_Space property (a table generated at build time, so
// that a build without the ICU library answers the same).
bool isWhiteSpace(char32_t codePoint);

}  // namespace platform
