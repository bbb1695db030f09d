#pragma once

#include <string>
#include <vector>

#include "platform/ScreenReader.h"

namespace platform::sim {

// The simulated phone's screen reader: it says nothing, and keeps every announcement in order,
// so that a game's tests can check what a blind player would hear. Main thread only.
class AnnouncementRecorder final : public ScreenReader {
 public:
  void announce(const std::u16string& message) override { announcements_.push_back(message); }
  const std::vector<std::u16string>& announcements() const { return announcements_; }

 private:
  std::vector<std::u16string> announcements_;
};

}  // namespace platform::sim
