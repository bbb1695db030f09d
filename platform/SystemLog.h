#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mutex.h"

namespace platform {

// The system log: one line per message. Lines go to standard error, or to a capturing buffer
// that tests and tools read back.
class SystemLog {
 public:
  void write(std::string_view line);

  // While capturing, lines are kept in memory instead of printed.
  void setCapturing(bool capturing);
  // The captured lines since the last call, oldest first.
  std::vector<std::string> takeLines();

 private:
  nkb::Mutex mutex_;
  bool capturing_ = false;
  std::vector<std::string> lines_;
};

}  // namespace platform
