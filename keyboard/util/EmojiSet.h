#pragma once

#include <bitset>
#include <cstdint>
#include <memory>

namespace nkb {

// A set of Unicode code points (U+0000 to U+10FFFF), one bit each: membership is one load.
class EmojiSet {
 public:
  static constexpr char32_t kCodePointCount = 0x110000;

  bool contains(char32_t codePoint) const {
    return codePoint < kCodePointCount && bits_->test(codePoint);
  }
  void insert(char32_t codePoint) {
    if (codePoint < kCodePointCount) bits_->set(codePoint);
  }
  void erase(char32_t codePoint) {
    if (codePoint < kCodePointCount) bits_->reset(codePoint);
  }
  std::size_t size() const { return bits_->count(); }

 private:
  std::unique_ptr<std::bitset<kCodePointCount>> bits_ =
      std::make_unique<std::bitset<kCodePointCount>>();
};

}  // namespace nkb
