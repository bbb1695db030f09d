#pragma once

#include "platform/TextBoundaries.h"

namespace platform {

// Grapheme boundaries from ICU's character break iterator: the toolkit's own wherever ICU is
// linked (the simulated phone, Linux on Wayland).
class IcuTextBoundaries final : public TextBoundaries {
 public:
  std::int32_t previousBoundary(const std::u16string& text, std::int32_t offset) const override;
  std::vector<std::u16string> characters(const std::u16string& text) const override;
};

}  // namespace platform
