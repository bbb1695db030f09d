#pragma once

#include <cairo.h>

#include <deque>
#include <string>
#include <vector>

#include "demo/engine/DemoEngine.h"

namespace nkb::demo {

// Where a field's box is on the window, for the taps that focus it.
struct FieldBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// Draws the form as the engine knows it (cairo for the shapes, pango for the text): a status
// line (the keyboard as the callbacks reported it), one box per field with its label, text (a
// secure field as bullets), caret and composition, and the latest callbacks (long ones wrapped).
// Answers each field's box, in the form's order.
std::vector<FieldBox> paintForm(cairo_t* cr, int width, int height, const DemoEngine& engine,
                                const std::deque<std::string>& recentCallbacks);

}  // namespace nkb::demo
