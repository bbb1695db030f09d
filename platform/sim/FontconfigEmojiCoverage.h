#pragma once

#include <optional>

#include "platform/EmojiCoverage.h"

namespace platform::sim {

// The simulated device's colour emoji font: the installed font of the target platform's emoji
// family or its Linux counterpart, found through fontconfig; none when neither is installed.
class FontconfigEmojiCoverage final : public EmojiCoverageProvider {
 public:
  std::optional<EmojiCoverage> colorEmojiCoverage() const override;
};

}  // namespace platform::sim
