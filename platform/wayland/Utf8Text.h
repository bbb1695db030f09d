#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The protocol counts text in UTF-8 bytes; the toolkit in UTF-16 code units. These convert texts
// and lengths between the two, never splitting a code point.
namespace platform::wayland {

std::string toUtf8(std::u16string_view text);
// Bytes that are not UTF-8 read as U+FFFD.
std::u16string fromUtf8(std::string_view text);

// The UTF-16 length of the code points that start within the first `bytes` bytes of `utf8`
// (a count beyond the text means all of it).
std::int32_t unitsInFirstBytes(std::string_view utf8, std::int64_t bytes);

// How many code units before `position` (or from it on) the code points take that cover
// `bytes` bytes of their UTF-8 form: a count that ends inside a code point takes all of it, and
// the text's start (or end) stops it.
std::int32_t unitsBefore(std::u16string_view text, std::int32_t position, std::int64_t bytes);
std::int32_t unitsAfter(std::u16string_view text, std::int32_t position, std::int64_t bytes);

}  // namespace platform::wayland
