#pragma once

#include <optional>

#include "keyboard/views/NKBInputView.h"
#include "platform/Geometry.h"

// The engine's field rectangle, kept for every field shown until the engine changes it; the
// current hidden view carries it in points, so that the device can put its editing surface over
// the field. Main thread only.
class FieldRect {
 public:
  // The rectangle in the engine view's pixels (the unit of the keyboard's height), which are
  // points times the screen's native scale; none takes it away.
  void set(std::optional<platform::Rect> pixels, double nativeScale);
  // Gives the rectangle to `view`, the current hidden view.
  void applyTo(NKBInputView* view) const;

 private:
  std::optional<platform::Rect> points_;
};
