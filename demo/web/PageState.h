#pragma once

#include <deque>

#include <nlohmann/json.hpp>

#include "demo/engine/DemoEngine.h"

namespace nkb::demo {

// What the playground page draws, as one JSON object: the fields (label, the text as the game
// draws it, and its selection and composition counted in that text's code points), the focused
// and edited fields, what the callbacks said of the keyboard, and the latest callbacks (oldest
// first; as records and as the lines the page shows), with `callbackCount` counting all of them.
nlohmann::ordered_json pageState(const DemoEngine& engine,
                                 const std::deque<nlohmann::ordered_json>& recentCallbacks,
                                 std::size_t callbackCount);

}  // namespace nkb::demo
