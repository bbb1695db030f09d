/*
 * Checks two pieces of geometry: whether rectangles overlap, and how a window converts a rectangle
 * from the screen or from a view inside it. Rectangles are given as x, y, width and height.
 */
#include "platform/Geometry.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Window.h"

namespace {

using platform::Rect;

struct IntersectCase {
  const char* what;
  Rect a, b;
  bool intersects;
};

// Shared edges and corners do not count, and neither does a rectangle without area inside another.
// A negative size extends backwards: {10, 10, -5, -5} covers 5 to 10 on both axes and so overlaps
// 6 to 8. The keyboard case reaches from 553 to 844, inside the window's height.
TEST(GeometryTest, RectanglesIntersectOnlyWhenTheyShareAnArea) {
  const IntersectCase cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true},
      {"contained", {0, 0, 10, 10}, {2, 2, 1, 1}, true},
      {"touching edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false},
      {"touching bottom", {0, 0, 390, 844}, {0, 844, 390, 291}, false},
      {"touching corner", {0, 0, 10, 10}, {10, 10, 5, 5}, false},
      {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, false},
      {"zero width inside", {0, 0, 10, 10}, {5, 0, 0, 10}, false},
      {"zero height inside", {0, 0, 10, 10}, {0, 5, 10, 0}, false},
      {"both empty", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
      {"negative size overlapping", {10, 10, -5, -5}, {6, 6, 2, 2}, true},
      {"negative size touching", {10, 10, -5, -5}, {10, 5, 5, 5}, false},
      {"keyboard over window bottom", {0, 0, 390, 844}, {0, 553, 390, 291}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::intersects(c.a, c.b), c.intersects) << c.what;
    // The answer must not depend on the order of the arguments.
    EXPECT_EQ(platform::intersects(c.b, c.a), c.intersects) << c.what << " (swapped)";
  }
}

TEST(GeometryTest, WindowConvertsFromScreenAndFromViewsOfItsTree) {
  platform::Window window({0, 20, 390, 824});
  // Lies outside the window's bounds, which shows that conversion does not clip.
  auto outer = std::make_shared<platform::View>(Rect{-500, -50, 250, 50});
  auto inner = std::make_shared<platform::View>(Rect{10, 5, 20, 20});
  outer->addSubview(inner);
  window.addSubview(outer);

  // A null view means screen coordinates: the window's own origin is taken off.
  EXPECT_EQ(window.convertRectFromView({0, 553, 390, 291}, nullptr), (Rect{0, 533, 390, 291}));
  EXPECT_EQ(window.convertRectFromView({0, 0, 1, 1}, outer.get()), (Rect{-500, -50, 1, 1}));
  // The origins of all views up to the window add up: 1 + 10 - 500 = -489 and 1 + 5 - 50 = -44.
  // The window's own origin of 20 plays no part here.
  EXPECT_EQ(window.convertRectFromView({1, 1, 2, 2}, inner.get()), (Rect{-489, -44, 2, 2}));
  EXPECT_EQ(window.convertRectFromView({3, 4, 5, 6}, &window), (Rect{3, 4, 5, 6}));
}

}  // namespace
