#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sim/DeviceProfile.h"

namespace platform::sim {

// A device profile from its JSON object: "device" ("phone" or "tablet") picks the stock profile,
// then "idiom", "scale", "nativeScale", "screenWidth", "screenHeight", "keyboardHeight",
// "suggestionBarHeight", "animationSeconds" and "hardwareKeyboard" override its fields. An empty
// text is the stock phone. Sizes and scales must be positive numbers, heights and the animation
// time non-negative.
struct ParsedProfile {
  DeviceProfile profile;
  // Why the text was refused, when it was; the profile is then the stock phone.
  std::optional<std::string> error;
};

ParsedProfile parseDeviceProfile(std::string_view json);

}  // namespace platform::sim
