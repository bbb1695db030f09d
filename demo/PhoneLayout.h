#pragma once

#include <cstdint>
#include <string>

// How the playground draws the phone's screen in a block of terminal rows.
namespace nkb::demo {

// Rows that the soft keyboard takes at the bottom of a screen drawn in `screenRows` rows: its
// height in points (pixels over the native scale) in proportion to the screen's height, rounded;
// at least one row while it is up, never more than the screen.
int keyboardRows(std::uint64_t heightPixels, double nativeScale, double screenHeightPoints,
                 int screenRows);

// The first field row to draw so that `focusedRow` (if any, else -1) stays in view when only
// `visibleRows` rows are free above the keyboard.
int firstVisibleRow(int focusedRow, int visibleRows);

// Names of the platform's keyboard types and return keys, as the keyboard area labels them.
std::string keyboardTypeName(std::int64_t keyboardType);
std::string returnKeyName(std::int64_t returnKeyType);

}  // namespace nkb::demo
