/*
 * Answers by binary search, so the generated table must stay ascending or lookups miss members.
 */
#include "unicode-tables/WhiteSpace.h"

#include <algorithm>

#include "unicode-tables/WhiteSpaceTable.h"

namespace nkb {
bool isWhiteSpace(char32_t codePoint) {
  const auto table = nkb::unicode::whiteSpaceCodePoints();
  return std::binary_search(table.begin(), table.end(), codePoint);
}

}  // namespace nkb
