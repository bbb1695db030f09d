#include "platform/wayland/CursorRectangle.h"

#include "platform/TextInput.h"
#include "platform/Window.h"

namespace platform::wayland {

Rect cursorRectangleFor(const TextInput& input, Rect surface) {
  // The engine's rectangle is in points of the screen, which is the surface here.
  if (const auto& field = input.fieldRect()) return *field;
  if (const Window* window = input.window()) {
    const Rect frame = window->convertRectFromView(input.frame(), input.superview());
    if (intersects(frame, surface)) return frame;
  }
  return {0, surface.height > 0 ? surface.height - 1 : 0, surface.width, 1};
}

}  // namespace platform::wayland
