#pragma once

#include <optional>

#include "platform/EmojiCoverage.h"

namespace platform::fontconfig {

// A Linux device's colour emoji font (the simulated phone's, the Wayland device's): the installed
// font of the target platform's emoji family or its Linux counterpart, found through fontconfig;
// none when neither is installed.
class FontconfigEmojiCoverage final : public EmojiCoverageProvider {
 public:
  std::optional<EmojiCoverage> colorEmojiCoverage() const override;
};

}  // namespace platform::fontconfig
