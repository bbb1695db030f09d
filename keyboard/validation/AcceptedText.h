#pragma once

#include <cstdint>

namespace nkb {

// The text accepted so far, as the custom rules read it. The rule classes' own methods scan the
// text for occurrence counts; whole-text validation passes counts it keeps as it goes instead.
struct AcceptedText {
  const char16_t* text = nullptr;
  std::int32_t length = 0;
  std::int32_t pos = 0;
  // Per-code-unit counts of text[0 .. length-1] (65536 entries), or null to count by scanning.
  const std::int32_t* counts = nullptr;

  std::int32_t occurrences(char16_t c) const;
};

}  // namespace nkb
