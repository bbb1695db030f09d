#pragma once

#include <nlohmann/json.hpp>

namespace platform::sim {

// The simulated device and the engine's bridge as one JSON object (see nkb_sim_snapshot).
// Main thread.
nlohmann::json deviceSnapshot();

}  // namespace platform::sim
