#pragma once

#include <optional>

namespace platform::wayland {

// The main queue's one timer, as a descriptor that the game's loop polls: a timerfd on the
// monotonic clock, armed for the queue's earliest due time (MainQueue::setDueTimeObserver) and
// readable once it has passed. Arming is safe from any thread.
class MainQueueTimer {
 public:
  MainQueueTimer();
  ~MainQueueTimer();
  MainQueueTimer(const MainQueueTimer&) = delete;
  MainQueueTimer& operator=(const MainQueueTimer&) = delete;

  int fd() const { return fd_; }
  // Arms the timer `seconds` from now (at once when 0 or less); none disarms it.
  void arm(std::optional<double> seconds);
  // Takes the expiry, so the descriptor is no longer readable until the timer fires again.
  void drain();

 private:
  int fd_;
};

}  // namespace platform::wayland
