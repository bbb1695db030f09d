#pragma once

#include <string>

#include "platform/Geometry.h"

namespace platform {

// An archived view, as an interface file stores it: what a view restores when it is built from
// an archive instead of a frame.
struct Coder {
  Rect frame;
  std::u16string text;
};

}  // namespace platform
