#pragma once

#include <cstdint>
#include <string>

// How the engine measures its fields' UTF-8 texts against the bridge's UTF-16 positions. A bad
// byte reads as one U+FFFD, as the bridge reads it.
namespace nkb::demo {

// UTF-16 length of a UTF-8 text: where the bridge puts the caret at its end.
std::int32_t utf16Length(const std::string& utf8);

// How many code points of `utf8` lie before the UTF-16 offset (clamped to the text).
std::int32_t codePointsBefore(const std::string& utf8, std::int32_t utf16Offset);

// One bullet per character (code point) of `text`: a secure field as the game draws it.
std::string bulletsFor(const std::string& text);

}  // namespace nkb::demo
