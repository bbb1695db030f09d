#include "keyboard/text/StringExtensions.h"

#include <algorithm>
#include <cstring>

#include "keyboard/text/CodeUnits.h"

namespace nkb {
namespace {
std::int32_t lengthOf(std::u16string_view text) {
  return static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}
}  // namespace

char16_t charAt(std::u16string_view text, std::int32_t index) {
  return text.at(static_cast<std::size_t>(static_cast<std::int64_t>(index)));
}

// A single code unit has no canonical equivalents of its own here (the receivers hold no
// combining marks), so a plain code-unit search gives the platform search's answers.
std::int32_t indexOf(std::u16string_view text, char16_t c) {
  return nkb::indexOf(c, text.data(), lengthOf(text));
}

std::int32_t lastIndexOf(std::u16string_view text, char16_t c) {
  return nkb::lastIndexOf(c, text.data(), lengthOf(text));
}

std::int32_t countOccurences(std::u16string_view text, char16_t c) {
  return nkb::countOccurences(c, text.data(), lengthOf(text));
}

bool sameCodeUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

}  // namespace nkb
