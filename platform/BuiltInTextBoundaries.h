#pragma once

#include <memory>

#include "platform/TextBoundaries.h"

namespace platform {

// The toolkit's own boundaries: ICU's where it is linked, otherwise one character per code unit
// (what ICU's own fallback does), for a device that installs none.
std::shared_ptr<TextBoundaries> builtInTextBoundaries();

}  // namespace platform
