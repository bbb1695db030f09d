#pragma once

#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/NotificationCenter.h"

namespace platform::sim {

// Records the keyboard notifications posted in the current Environment, with the uptime at which
// each arrived, from its construction until its destruction. Main thread only.
class KeyboardNotificationRecorder {
 public:
  struct Entry {
    std::string name;
    Rect endFrame;
    double time = 0;
  };

  KeyboardNotificationRecorder();
  ~KeyboardNotificationRecorder();
  KeyboardNotificationRecorder(const KeyboardNotificationRecorder&) = delete;
  KeyboardNotificationRecorder& operator=(const KeyboardNotificationRecorder&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  // The names alone, oldest first.
  std::vector<std::string> names() const;
  void clear() { entries_.clear(); }

 private:
  NotificationCenter::Token token_;
  std::vector<Entry> entries_;
};

}  // namespace platform::sim
