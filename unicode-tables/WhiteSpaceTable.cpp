/*
 * Keeps the generated code points in static storage and hands out a non-owning view.
 */
#include "unicode-tables/WhiteSpaceTable.h"

namespace nkb::unicode {
namespace {

constexpr char32_t kWhiteSpace[] = {
#include "WhiteSpaceTable.inc"
};

}  // namespace

std::span<const char32_t> whiteSpaceCodePoints() {
  return kWhiteSpace;
}

}  // namespace nkb::unicode
