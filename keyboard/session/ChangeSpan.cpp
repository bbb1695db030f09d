#include "keyboard/session/ChangeSpan.h"

#include <algorithm>

namespace nkb {

void ChangeSpan::reset(std::int64_t length) {
  referenceLength_ = length;
  length_ = length;
  span_.reset();
}

void ChangeSpan::add(std::int64_t location, std::int64_t removed, std::int64_t inserted) {
  // A change that does not fit the text as known was not told right: nothing can be trusted.
  if (location < 0 || removed < 0 || inserted < 0 || location + removed > length_) {
    addUnknown(length_ - removed + inserted);
    return;
  }
  length_ += inserted - removed;
  if (!span_) {
    span_ = Span{location, location + removed, location + inserted};
    return;
  }
  // Outside the span the text is the reference, unit for unit, so what the change covers there
  // widens the span by the same amount on both sides.
  Span& span = *span_;
  if (location < span.start) span.start = location;
  const std::int64_t covered = std::max(span.end, location + removed);
  span.referenceEnd += covered - span.end;
  span.end = covered + inserted - removed;
}

void ChangeSpan::addUnknown(std::int64_t length) {
  length_ = length;
  span_ = Span{0, referenceLength_, length};
}

}  // namespace nkb
