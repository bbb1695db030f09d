#pragma once

// Unicode white space, for reading numbers and truth values out of configuration strings.
namespace nkb {

// Whether the code point has the White_Space property (taken from ICU at build time).
bool isWhiteSpace(char32_t codePoint);

}  // namespace nkb
