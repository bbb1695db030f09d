#include "unicode-tables/WhiteSpace.h"

#include <algorithm>
#include <iterator>

namespace nkb {
namespace {

// Ascending; generated at build time (cmake/NkbUnicodeTables.cmake).
constexpr char32_t kWhiteSpace[] = {
#include "UnicodeWhiteSpace.inc"
};

}  // namespace

bool isWhiteSpace(char32_t codePoint) {
  return std::binary_search(std::begin(kWhiteSpace), std::end(kWhiteSpace), codePoint);
}

}  // namespace nkb
