#pragma once

#include <string>

namespace platform {

// The system's screen reader, as far as an app may speak to it: an announcement, a short message
// that it says politely, once it has finished what it is saying (the platform's announcement
// notification). A device whose system has no screen reader that an app can reach installs none,
// and announcements go nowhere. Main thread only.
class ScreenReader {
 public:
  virtual ~ScreenReader() = default;

  // `message` is never empty.
  virtual void announce(const std::u16string& message) = 0;
};

}  // namespace platform
