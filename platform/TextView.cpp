/*
 * Translates between TextInput's start and end positions and location-plus-length ranges, and
 * passes the editing hooks on to the delegate. With no delegate set, every edit is allowed and the
 * notices go nowhere.
 */
#include "platform/TextView.h"

#include <string>

namespace platform {

Range TextView::selectedRange() const {
  const TextRange selection = selectedTextRange();
  return {selection.start.offset, selection.end.offset - selection.start.offset};
}

void TextView::setSelectedRange(Range range) {
  const auto length = static_cast<std::int64_t>(textLength());
  // Comparing the length with what remains after the location avoids a sum that could overflow.
  // With 10 units of text, {8, 2} and the caret {10, 0} pass, while {8, 3} fails because 3 exceeds
  // 2.
  const bool within = range.location >= 0 && range.length >= 0 && range.location <= length &&
                      range.length <= length - range.location;
  if (!within) {
    throw RangeException("selected range {" + std::to_string(range.location) + ", " +
                         std::to_string(range.length) + "} out of bounds; text length " +
                         std::to_string(length));
  }
  // Narrowed only after the check, so a huge 64-bit location is refused rather than wrapped into a
  // valid-looking offset.
  const auto start = static_cast<std::int32_t>(range.location);
  const auto end = static_cast<std::int32_t>(range.location + range.length);
  setSelectedTextRange(TextRange{{start}, {end}});
}

bool TextView::shouldChangeText(Range range, const std::u16string& replacement) {
  return delegate_ ? delegate_->shouldChangeTextInRange(*this, range, replacement) : true;
}

void TextView::textDidChange() {
  if (delegate_) delegate_->textViewDidChange(*this);
}

void TextView::didBeginEditing() {
  if (delegate_) delegate_->textViewDidBeginEditing(*this);
}

void TextView::didChangeSelection() {
  if (delegate_) delegate_->textViewDidChangeSelection(*this);
}

void TextView::didEndEditing() {
  if (delegate_) delegate_->textViewDidEndEditing(*this);
}

}  // namespace platform
