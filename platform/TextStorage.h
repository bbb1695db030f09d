#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// UTF-16 text kept with a gap where it was last edited, so that a run of edits at one place
// (typing in the middle of a long text) moves only what lies between one edit and the next,
// not the text after it. Edits at the end keep no gap. Reading the text as one string closes
// the gap, which moves the units after it once.
class TextStorage {
 public:
  TextStorage() = default;
  explicit TextStorage(std::u16string text) : buffer_(std::move(text)) {}

  std::size_t size() const { return buffer_.size() - gapLength_; }
  bool empty() const { return size() == 0; }
  char16_t operator[](std::size_t index) const {
    return buffer_[index < gapStart_ ? index : index + gapLength_];
  }

  void assign(std::u16string text);
  // Units [position, position + count) become `units`; the range must lie within the text.
  void replace(std::size_t position, std::size_t count, std::u16string_view units);

  // The text as one string (closes the gap): valid until the next edit.
  const std::u16string& str() const;
  // The text before the gap and after it; together, the text. Valid until the next edit.
  std::array<std::u16string_view, 2> pieces() const;
  // Units [position, position + count), clamped to the text.
  std::u16string substr(std::size_t position, std::size_t count) const;
  bool equals(std::u16string_view text) const;

  // How many times the text was assigned or replaced: a reader that saw the text after edit N
  // knows it unchanged while this is still N.
  std::uint64_t edits() const { return edits_; }

 private:
  // Moves the gap so that it starts at `position`, opening one of at least `room` units.
  void moveGap(std::size_t position, std::size_t room);

  // The text with gapLength_ unused units from gapStart_; a closed gap is at the end, empty.
  mutable std::u16string buffer_;
  mutable std::size_t gapStart_ = 0;
  mutable std::size_t gapLength_ = 0;
  std::uint64_t edits_ = 0;
};

}  // namespace platform
