#pragma once

// Reading a fuzzer's bytes as validation inputs: small numbers, operands near the ones rules
// compare with, code units the modes treat specially, texts and small rule sets.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/validation/NKBCharacterValidator.h"

namespace fuzzing {

// Reads the fuzzer's bytes front to back; past the end it reads zeros.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return offset_ >= size_; }
  std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }
  std::int32_t small(std::int32_t low, std::int32_t high) {
    return low + static_cast<std::int32_t>(byte() % static_cast<std::uint32_t>(high - low + 1));
  }
  std::int32_t wide() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
    return static_cast<std::int32_t>(value);
  }
  // A value near the ones rules compare with, sometimes any 32-bit value.
  std::int32_t operand() {
    switch (byte() % 4) {
      case 0:
        return small(-2, 40);
      case 1:
        return unit();
      case 2:
        return wide();
      default:
        return small(0, 127);
    }
  }
  // A code unit: often one that the modes treat specially, sometimes any.
  char16_t unit() {
    static constexpr char16_t kSpecial[] = u"0159-.,@' \r\nazAZ!#~\u00e9\u01c5\u0301\xD83D\xDE00";
    const std::uint8_t choice = byte();
    if (choice < 128) return kSpecial[choice % (sizeof kSpecial / sizeof kSpecial[0] - 1)];
    if (choice < 192) return static_cast<char16_t>(choice - 128 + 0x20);
    return static_cast<char16_t>((byte() << 8) | byte());
  }
  std::u16string text(std::size_t maxLength) {
    std::u16string text(std::min<std::size_t>(byte() * 2u, maxLength), u'\0');
    for (char16_t& c : text) c = unit();
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

inline std::shared_ptr<NKBCharacterValidator> ruleSet(Bytes& bytes) {
  std::vector<std::shared_ptr<const NKBCharacterRule>> rules;
  const std::int32_t ruleCount = bytes.small(0, 6);
  for (std::int32_t r = 0; r < ruleCount; ++r) {
    std::vector<std::shared_ptr<const NKBCharacterCondition>> conditions;
    const std::int32_t conditionCount = bytes.small(0, 3);
    for (std::int32_t k = 0; k < conditionCount; ++k) {
      auto condition = std::make_shared<NKBCharacterCondition>();
      condition->setConditionOperator(bytes.small(-1, 20));
      condition->setConditionIntValue1(bytes.operand());
      condition->setConditionIntValue2(bytes.operand());
      if (bytes.byte() & 1) condition->setConditionStringValue(bytes.text(6));
      conditions.push_back(std::move(condition));
    }
    auto rule = std::make_shared<NKBCharacterRule>();
    rule->setConditions(std::move(conditions));
    rule->setAction(bytes.small(-1, 5));
    rule->setActionIntValue(bytes.operand());
    rules.push_back(std::move(rule));
  }
  auto set = std::make_shared<NKBCharacterValidator>();
  set->setRules(std::move(rules));
  set->setOtherCharacterAction(bytes.small(-1, 5));
  set->setOtherCharacterActionIntValue(bytes.operand());
  return set;
}

}  // namespace fuzzing
