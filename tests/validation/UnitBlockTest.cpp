#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "keyboard/validation/fast/UnitBlock.h"

namespace {

using nkb::onepass::carryForward;

// Bit 0 the carry, bit i + 1 the value after unit i, one unit at a time.
std::uint32_t carryForwardOneByOne(std::uint32_t values, std::uint32_t defined, bool carry) {
  std::uint32_t result = carry;
  bool value = carry;
  for (int i = 0; i < 16; ++i) {
    if ((defined >> i) & 1) value = (values >> i) & 1;
    result |= std::uint32_t{value} << (i + 1);
  }
  return result;
}

TEST(CarryForward, MatchesUnitByUnitForEveryDefinedMask) {
  std::mt19937 random(16);
  for (std::uint32_t defined = 0; defined <= 0xFFFF; ++defined) {
    // Values outside `defined` must not matter, so they are random too.
    const std::uint32_t values = random() & 0xFFFF;
    for (bool carry : {false, true}) {
      ASSERT_EQ(carryForward(values, defined, carry), carryForwardOneByOne(values, defined, carry))
          << "values " << values << " defined " << defined << " carry " << carry;
    }
  }
}

}  // namespace
