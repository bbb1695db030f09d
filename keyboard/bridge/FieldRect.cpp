/*
 * Keeps the field's rectangle in points and passes it to views that are text inputs.
 */
#include "keyboard/bridge/FieldRect.h"

#include "platform/TextInput.h"

void FieldRect::set(std::optional<platform::Rect> pixels, double nativeScale) {
  points_.reset();
  if (!pixels) return;
  // Zero, negative or NaN counts as 1; at 3, x = 300 becomes 100.
  const double perPoint = nativeScale > 0 ? nativeScale : 1;
  points_ = platform::Rect{pixels->x / perPoint, pixels->y / perPoint, pixels->width / perPoint,
                           pixels->height / perPoint};
}

void FieldRect::applyTo(NKBInputView* view) const {
  if (auto* input = dynamic_cast<platform::TextInput*>(view)) input->setFieldRect(points_);
}
