#include "keyboard/validation/CharacterClasses.h"

#include <unicode/uchar.h>

#include <array>
#include <string_view>

namespace {

constexpr std::u16string_view kEmailSpecials = u"!#$%&'*+-/=?^_`{|}~";

using Table = std::array<std::uint8_t, 0x10000>;

std::uint8_t classify(char16_t c) {
  // Surrogate code units are unassigned as code points (category Cs), so they fall outside
  // every letter class here.
  const std::int32_t mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  std::uint8_t bits = 0;
  if (mask & (U_GC_L_MASK | U_GC_M_MASK)) bits |= nkb::kLetter;
  if (mask & U_GC_LL_MASK) bits |= nkb::kLowercase;
  if (mask & (U_GC_LU_MASK | U_GC_LT_MASK)) bits |= nkb::kUppercase;
  if (nkb::isDigit(c)) bits |= nkb::kDigit;
  if (nkb::isAsciiLetter(c)) bits |= nkb::kAsciiLetter;
  if (kEmailSpecials.find(c) != std::u16string_view::npos) bits |= nkb::kEmailSpecial;
  return bits;
}

Table buildTable() {
  Table table{};
  for (std::uint32_t c = 0; c < table.size(); ++c) table[c] = classify(static_cast<char16_t>(c));
  return table;
}

}  // namespace

namespace nkb {

const std::uint8_t* characterClassTable() {
  static const Table table = buildTable();  // built once, even under concurrent first calls
  return table.data();
}

}  // namespace nkb
