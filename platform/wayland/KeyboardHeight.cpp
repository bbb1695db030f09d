#include "platform/wayland/KeyboardHeight.h"

#include <cmath>

namespace platform::wayland {

void KeyboardHeight::configured(double width, double height) {
  if (std::isfinite(width) && width > 0) width_ = width;
  if (!std::isfinite(height) || height <= 0) return;
  height_ = height;
  update();
}

void KeyboardHeight::textInputEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void KeyboardHeight::update() {
  // Disabled, the surface has all the room there is; enabled, a taller configure means the
  // window itself grew (or the keyboard went away on its own).
  if (!enabled_ || height_ >= fullHeight_) fullHeight_ = height_;
  keyboard_ = enabled_ ? fullHeight_ - height_ : 0;
}

}  // namespace platform::wayland
