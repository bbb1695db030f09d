#pragma once

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"

namespace platform {

// The main screen: its bounds in points and its two scales (points to pixels).
struct Screen {
  Rect bounds{0, 0, 390, 844};
  double scale = 3.0;
  double nativeScale = 3.0;
};

// The current device. The idiom is optional because an old system may not answer it.
struct Device {
  static constexpr std::int64_t kPhone = 0;
  static constexpr std::int64_t kTablet = 1;
  std::optional<std::int64_t> userInterfaceIdiom = kPhone;
};

}  // namespace platform
