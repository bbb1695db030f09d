#pragma once

#include "platform/Geometry.h"

namespace platform {
class TextInput;
}

namespace platform::wayland {

// Where the input method should place what it shows beside the field (a candidate list), in
// surface units: the engine's field rectangle where it named one (nkb_setTextFieldRect), else the
// hidden input's own frame once it lies on the surface, else the surface's bottom row, where an
// on-screen keyboard comes up.
Rect cursorRectangleFor(const TextInput& input, Rect surface);

}  // namespace platform::wayland
