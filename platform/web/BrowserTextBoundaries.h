#pragma once

#include "platform/TextBoundaries.h"

namespace platform::web {

// Grapheme boundaries in a web page: the browser's segmenter (js/Graphemes.js), which follows the
// same Unicode rules as ICU's break iterator on the other devices. The web device's DeviceTable
// entry. Main thread only.
class BrowserTextBoundaries final : public TextBoundaries {
 public:
  std::int32_t previousBoundary(const std::u16string& text, std::int32_t offset) const override;
  std::vector<std::u16string> characters(const std::u16string& text) const override;
};

}  // namespace platform::web
