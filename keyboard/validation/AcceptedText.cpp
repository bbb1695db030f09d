#include "keyboard/validation/AcceptedText.h"

#include "keyboard/text/CodeUnits.h"

namespace nkb {

std::int32_t AcceptedText::occurrences(char16_t c) const {
  return counts ? counts[c] : nkb::countOccurences(codeUnits(text, length), c);
}

}  // namespace nkb
