#pragma once

#include <cstdint>
#include <string>

namespace platform::sim {

// What a simulated device is: its screen, its scales, its interface idiom and its soft keyboard.
// Every value is a plain field, so a test starts from a stock profile and overrides what it needs
// (for instance `auto p = DeviceProfile::phone(); p.nativeScale = 2.608;`).
struct DeviceProfile {
  std::string name;
  std::int64_t idiom = 0;  // Device::kPhone or Device::kTablet
  double screenWidth = 0;  // points
  double screenHeight = 0;
  double scale = 1;
  double nativeScale = 1;
  // The soft keyboard's keys, and the suggestion bar above them that it shows while
  // autocorrection is on and secure entry is off, in points.
  double keyboardHeight = 0;
  double suggestionBarHeight = 0;
  // How long the keyboard takes to slide in or out.
  double animationSeconds = 0.25;
  // Whether a hardware keyboard is attached when the device starts.
  bool hardwareKeyboard = false;

  static DeviceProfile phone();
  static DeviceProfile tablet();
};

}  // namespace platform::sim
