/*
 * Does the arithmetic and labels for a phone drawn in terminal rows, as plain functions without
 * state.
 */
#include "demo/PhoneLayout.h"

#include <algorithm>
#include <cmath>

namespace nkb::demo {

int keyboardRows(std::uint64_t heightPixels, double nativeScale, double screenHeightPoints,
                 int screenRows) {
  // Zero pixels means no keyboard; the other tests keep the divisions and the clamp's bounds
  // valid.
  if (heightPixels == 0 || nativeScale <= 0 || screenHeightPoints <= 0 || screenRows <= 0) return 0;
  const double points = static_cast<double>(heightPixels) / nativeScale;
  // For 1008 pixels at scale 3 on an 844-point screen drawn in 40 rows: 336 points, 15.9 rows,
  // rounded to 16.
  const auto rows = static_cast<int>(std::lround(points / screenHeightPoints * screenRows));
  return std::clamp(rows, 1, screenRows);
}

int firstVisibleRow(int focusedRow, int visibleRows) {
  if (focusedRow < 0 || visibleRows <= 0) return 0;
  // Puts the focused row last: row 7 with 5 visible rows starts at 3 and shows 3 to 7.
  return std::max(0, focusedRow - visibleRows + 1);
}

std::string keyboardTypeName(std::int64_t keyboardType) {
  switch (keyboardType) {
    case 0:
      return "default";
    case 1:
      return "ASCII";
    case 2:
      return "numbers and punctuation";
    case 3:
      return "URL";
    case 4:
      return "number pad";
    case 5:
      return "phone pad";
    case 7:
      return "e-mail";
    case 8:
      return "decimal pad";
    // Unlisted values stay readable, so 6 gives "type 6".
    default:
      return "type " + std::to_string(keyboardType);
  }
}

std::string returnKeyName(std::int64_t returnKeyType) {
  switch (returnKeyType) {
    case 0:
      return "return";
    case 1:
      return "Go";
    case 4:
      return "Next";
    case 6:
      return "Search";
    case 7:
      return "Send";
    case 9:
      return "Done";
    default:
      return "key " + std::to_string(returnKeyType);
  }
}

}  // namespace nkb::demo
