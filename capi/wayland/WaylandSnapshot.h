#pragma once

#include <nlohmann/json.hpp>

namespace platform::wayland {

// The Wayland device and the engine's bridge as one JSON object (see nkb_wayland_snapshot).
// Main thread.
nlohmann::json waylandSnapshot();

}  // namespace platform::wayland
