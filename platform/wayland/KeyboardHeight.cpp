#include "platform/wayland/KeyboardHeight.h"

#include <cmath>

namespace platform::wayland {

void KeyboardHeight::configured(double width, double height) {
  if (std::isfinite(width) && width > 0) width_ = width;
  if (!std::isfinite(height) || height <= 0) return;
  height_ = height;
  // Configured while disabled, the surface has all the room there is; enabled, a taller
  // configure means the window itself grew (or the keyboard went away on its own).
  if (!enabled_ || height_ >= fullHeight_) fullHeight_ = height_;
  update();
}

void KeyboardHeight::textInputEnabled(bool enabled) {
  // The room is not given back yet when text input is disabled: a field enabled again at once
  // finds the keyboard where it was.
  enabled_ = enabled;
  update();
}

void KeyboardHeight::update() {
  keyboard_ = enabled_ && height_ < fullHeight_ ? fullHeight_ - height_ : 0;
}

}  // namespace platform::wayland
