/*
 * Supplies the stock phone and tablet profiles, each returned as a fresh value that the caller may
 * alter; fields not set here, such as animationSeconds, keep the defaults of the struct.
 */
#include "platform/sim/DeviceProfile.h"

#include "platform/Screen.h"

namespace platform::sim {

DeviceProfile DeviceProfile::phone() {
  DeviceProfile p;
  p.name = "phone";
  p.idiom = Device::kPhone;
  p.screenWidth = 390;
  p.screenHeight = 844;
  p.scale = 3;
  p.nativeScale = 3;
  p.keyboardHeight = 291;
  p.suggestionBarHeight = 45;
  return p;
}

DeviceProfile DeviceProfile::tablet() {
  DeviceProfile p;
  p.name = "tablet";
  p.idiom = Device::kTablet;
  p.screenWidth = 820;
  p.screenHeight = 1180;
  p.scale = 2;
  p.nativeScale = 2;
  p.keyboardHeight = 313;
  p.suggestionBarHeight = 55;
  return p;
}

}  // namespace platform::sim
