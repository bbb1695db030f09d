#include "platform/TextStorage.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace platform {
namespace {

// The least gap opened: typing fills it one unit at a time before the text moves again.
constexpr std::size_t kGap = 4096;

void moveUnits(char16_t* to, const char16_t* from, std::size_t count) {
  if (count > 0) std::memmove(to, from, count * sizeof(char16_t));
}

}  // namespace

void TextStorage::assign(std::u16string text) {
  ++edits_;
  // Into the room the text had, when it fits: typing on after a text set from code then meets
  // memory already in use rather than a fresh buffer to grow.
  if (text.size() <= buffer_.capacity()) {
    buffer_.assign(text);
  } else {
    buffer_ = std::move(text);
  }
  gapStart_ = 0;
  gapLength_ = 0;
}

const std::u16string& TextStorage::str() const {
  if (gapLength_ > 0) {
    const std::size_t after = buffer_.size() - gapStart_ - gapLength_;
    moveUnits(buffer_.data() + gapStart_, buffer_.data() + gapStart_ + gapLength_, after);
    buffer_.resize(buffer_.size() - gapLength_);
    gapLength_ = 0;
  }
  gapStart_ = buffer_.size();
  return buffer_;
}

std::array<std::u16string_view, 2> TextStorage::pieces() const {
  const std::u16string_view all(buffer_);
  if (gapLength_ == 0) return {all, {}};
  return {all.substr(0, gapStart_), all.substr(gapStart_ + gapLength_)};
}

std::u16string TextStorage::substr(std::size_t position, std::size_t count) const {
  const std::size_t length = size();
  position = std::min(position, length);
  count = std::min(count, length - position);
  std::u16string units;
  units.reserve(count);
  for (const std::u16string_view piece : pieces()) {
    if (position < piece.size()) {
      const std::size_t taken = std::min(count, piece.size() - position);
      units.append(piece.substr(position, taken));
      count -= taken;
      position = 0;
    } else {
      position -= piece.size();
    }
  }
  return units;
}

bool TextStorage::equals(std::u16string_view text) const {
  if (text.size() != size()) return false;
  const auto [before, after] = pieces();
  return text.substr(0, before.size()) == before && text.substr(before.size()) == after;
}

void TextStorage::replace(std::size_t position, std::size_t count, std::u16string_view units) {
  ++edits_;
  const std::less<const char16_t*> before;
  if (!units.empty() && !before(units.data(), buffer_.data()) &&
      before(units.data(), buffer_.data() + buffer_.size())) {
    // Units of this text itself (the string str() handed out): copied before the text moves.
    const std::u16string copied(units);
    replace(position, count, copied);
    return;
  }
  if (gapLength_ == 0 && position + count == buffer_.size()) {
    // At the end: no gap, so that the text stays one string.
    buffer_.replace(position, count, units);
    gapStart_ = buffer_.size();
    return;
  }
  moveGap(position, units.size() > count ? units.size() - count : 0);
  // The removed units join the gap, the inserted ones fill its start.
  gapLength_ += count;
  std::copy(units.begin(), units.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
  gapStart_ += units.size();
  gapLength_ -= units.size();
}

void TextStorage::moveGap(std::size_t position, std::size_t room) {
  if (gapLength_ < room || gapLength_ == 0) {
    // A new gap at the end, then moved into place below.
    str();
    const std::size_t gap = std::max(room, kGap);
    gapStart_ = buffer_.size();
    buffer_.resize(buffer_.size() + gap);
    gapLength_ = gap;
  }
  char16_t* const data = buffer_.data();
  if (position < gapStart_) {
    const std::size_t moved = gapStart_ - position;
    moveUnits(data + position + gapLength_, data + position, moved);
  } else if (position > gapStart_) {
    const std::size_t moved = position - gapStart_;
    moveUnits(data + gapStart_, data + gapStart_ + gapLength_, moved);
  }
  gapStart_ = position;
}

}  // namespace platform
