#include "keyboard/text/CodeUnits.h"

#include <algorithm>
#include <cstring>

namespace nkb {

// A single code unit has no canonical equivalents of its own here (the texts searched hold no
// combining marks that matter to it), so a plain code-unit search gives the platform search's
// answers. Texts are shorter than 2^31 code units.

bool contains(std::u16string_view text, char16_t c) {
  return text.find(c) != std::u16string_view::npos;
}

std::int32_t indexOf(std::u16string_view text, char16_t c) {
  const auto found = text.find(c);
  return found == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

std::int32_t lastIndexOf(std::u16string_view text, char16_t c) {
  const auto found = text.rfind(c);
  return found == std::u16string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

std::int32_t countOccurences(std::u16string_view text, char16_t c) {
  return static_cast<std::int32_t>(std::count(text.begin(), text.end(), c));
}

bool sameCodeUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

std::int64_t clamp(std::int64_t value, std::int64_t min, std::int64_t max) {
  return std::min(std::max(value, min), max);
}

}  // namespace nkb
