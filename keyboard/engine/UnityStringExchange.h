#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text crossing the engine boundary: NUL-terminated UTF-8 on the engine's side, UTF-16 here.
namespace nkb {

// An independent copy of the engine's text: empty for a null pointer; bytes that are not valid
// UTF-8 become U+FFFD instead of losing the whole text.
std::u16string fromUnityString(const char* utf8);

// A fresh malloc'ed NUL-terminated UTF-8 copy that the receiver owns (free() it). The text ends
// at its first NUL; a lone surrogate becomes U+FFFD. Null only when allocation fails.
char* toUnityString(std::u16string_view text);
// The same for a text held in two pieces, `first` followed by `second` (a surrogate pair may
// span them), without gathering them into one string first.
char* toUnityString(std::u16string_view first, std::u16string_view second);

}  // namespace nkb
