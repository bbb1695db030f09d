#pragma once

namespace platform {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle in points. Negative sizes are allowed and mean the rectangle extends the other
// way, as on the target platform.
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;

  double minX() const { return width < 0 ? x + width : x; }
  double maxX() const { return width < 0 ? x : x + width; }
  double minY() const { return height < 0 ? y + height : y; }
  double maxY() const { return height < 0 ? y : y + height; }
  bool isEmpty() const { return width == 0 || height == 0; }
  Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Whether two rectangles share an area. Rectangles that only touch along an edge, and empty
// rectangles, do not intersect.
inline bool intersects(const Rect& a, const Rect& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace platform
