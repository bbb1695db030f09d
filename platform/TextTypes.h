#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// A place in a text input's text: an offset in UTF-16 code units from the beginning.
struct TextPosition {
  std::int32_t offset = 0;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// The span between two positions; `start` never lies after `end`.
struct TextRange {
  TextPosition start;
  TextPosition end;
  bool isEmpty() const { return start == end; }
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// A location and a length in UTF-16 code units: the range form that edits and the text view's
// selected range use.
struct Range {
  std::int64_t location = 0;
  std::int64_t length = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

// Raised, as the target platform does, when a range does not lie within the text.
class RangeException : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace platform
