#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// User-perceived character (grapheme cluster) boundaries of a UTF-16 text.

// Where the boundaries come from: a DeviceTable entry. The toolkit's own is ICU's break iterator
// where ICU is linked (platform/icu/); a device without ICU (a web page) brings its own.
class TextBoundaries {
 public:
  virtual ~TextBoundaries() = default;
  // The start of the character that holds `offset`-1; 0 < `offset` <= the text's length.
  virtual std::int32_t previousBoundary(const std::u16string& text, std::int32_t offset) const = 0;
  // The text cut into characters, in order.
  virtual std::vector<std::u16string> characters(const std::u16string& text) const = 0;
};

}  // namespace platform
