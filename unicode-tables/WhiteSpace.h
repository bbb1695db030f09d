#pragma once

// Unicode white space, for the toolkit (where typing ends an undo group) and the core (reading
// numbers and truth values out of configuration strings) alike.
namespace nkb {

// Whether the code point has Unicode's White_Space property (a table generated from ICU at build
// time, so that a build without the ICU library answers the same).
bool isWhiteSpace(char32_t codePoint);

}  // namespace nkb
