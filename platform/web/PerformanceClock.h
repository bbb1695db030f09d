#pragma once

#include <emscripten/emscripten.h>

#include "platform/Clock.h"

namespace platform::web {

// The page's monotonic clock, performance.now(), in seconds: the same clock that the main
// queue's timer is armed on.
class PerformanceClock final : public Clock {
 public:
  double now() const override { return emscripten_get_now() / 1000.0; }
};

}  // namespace platform::web
