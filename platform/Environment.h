#pragma once

#include <memory>

#include "platform/MainQueue.h"
#include "platform/Screen.h"
#include "platform/SystemLog.h"

namespace platform {

// The process-wide objects that the target platform offers as singletons (the main queue, the
// main screen, the current device, the system log...). They live together in one place so that
// the simulated device can replace them all at once, and nothing else in the process is global.
class Environment {
 public:
  static Environment& current();

  MainQueue& mainQueue() { return mainQueue_; }
  SystemLog& log() { return log_; }
  Screen& screen() { return screen_; }
  Device& device() { return device_; }

  // Process uptime in seconds, on the main queue's clock.
  double uptime() const { return mainQueue_.now(); }

  // A fresh process: empty main queue on `clock`, default screen and device. The calling thread
  // becomes the main thread. Only for the simulated device and tests, while no other thread
  // uses the platform.
  void reset(std::shared_ptr<Clock> clock);

 private:
  Environment() = default;

  MainQueue mainQueue_;
  SystemLog log_;
  Screen screen_;
  Device device_;
};

}  // namespace platform
