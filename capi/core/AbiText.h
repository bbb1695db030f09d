#pragma once

#include <string>
#include <string_view>

// Texts that the C interface builds for its caller.
namespace nkb::abi {

// The caller's NUL-terminated UTF-8 as UTF-16: empty for a null pointer; bytes that are not valid
// UTF-8 become U+FFFD instead of losing the whole text.
std::u16string fromUtf8(const char* text);

// UTF-8 of a UTF-16 text; a lone surrogate becomes U+FFFD. Embedded NULs are kept.
std::string toUtf8(std::u16string_view text);

// A malloc'ed NUL-terminated copy that the caller releases with nkb_freeString; null only when
// memory runs out.
char* copyOut(std::string_view text);

}  // namespace nkb::abi
