/*
 * Converts a rectangle between coordinate systems by way of the screen: the source's screen origin
 * is added, the window's own subtracted.
 */
#include "platform/Window.h"

namespace platform {

Window::Window(Rect frame) : View(frame) {}

Window::~Window() {
  firstResponder_ = nullptr;
}

Rect Window::convertRectFromView(Rect rect, const View* from) const {
  const Point source = from ? from->originInScreen() : Point{};
  const Point target = originInScreen();
  return rect.offsetBy(source.x - target.x, source.y - target.y);
}

}  // namespace platform
