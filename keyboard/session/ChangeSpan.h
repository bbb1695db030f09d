#pragma once

#include <cstdint>
#include <optional>

// What changed in a text since a reference text, kept as one span that covers every change:
// units [start, referenceEnd) of the reference became units [start, end) of the text, and the
// units on either side are the same in both. Each change is told in the text as it stood before
// that change, so the span grows by what is told and nothing is compared. A change that cannot be
// told makes the span cover both texts whole.
namespace nkb {

class ChangeSpan {
 public:
  struct Span {
    std::int64_t start = 0;
    std::int64_t referenceEnd = 0;
    std::int64_t end = 0;
  };

  // The text is the reference again, `length` units long.
  void reset(std::int64_t length);
  // Units [location, location + removed) of the text became `inserted` units.
  void add(std::int64_t location, std::int64_t removed, std::int64_t inserted);
  // The text became `length` units long in a way nobody told.
  void addUnknown(std::int64_t length);

  std::int64_t referenceLength() const { return referenceLength_; }
  std::int64_t length() const { return length_; }
  // None when the text is the reference.
  const std::optional<Span>& span() const { return span_; }

 private:
  std::int64_t referenceLength_ = 0;
  std::int64_t length_ = 0;
  std::optional<Span> span_;
};

}  // namespace nkb
