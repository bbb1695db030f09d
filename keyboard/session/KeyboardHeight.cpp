#include "keyboard/session/KeyboardHeight.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nkb {
namespace {

// Truncates toward zero into int32, saturating instead of overflowing; NaN reads as 0.
std::int32_t truncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

// Points to pixels: the product rounded to single precision, then truncated.
std::uint64_t pixelsFor(std::uint64_t points, double nativeScale) {
  const float pixels = static_cast<float>(static_cast<double>(points) * nativeScale);
  if (!(pixels > 0)) return 0;
  if (pixels >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(pixels);
}

}  // namespace

std::uint64_t recordedKeyboardHeight(double points) {
  // A negative frame height would otherwise wrap into an enormous height.
  return static_cast<std::uint64_t>(std::max<std::int32_t>(truncateToInt32(points), 0));
}

std::optional<std::uint64_t> heightToReport(KeyboardState state, std::uint64_t currentPoints,
                                            std::uint64_t reportedPoints, double nativeScale) {
  if (currentPoints == reportedPoints) return std::nullopt;
  const bool showing = state == KeyboardState::PendingShow || state == KeyboardState::Visible;
  const bool hiding = state == KeyboardState::Hidden || state == KeyboardState::PendingHide;
  if ((currentPoints == 0 && showing) || (currentPoints > 0 && hiding)) return std::nullopt;
  return pixelsFor(currentPoints, nativeScale);
}

}  // namespace nkb
