/*
 * Wraps a one-shot timerfd; when the descriptor could not be created, arming and draining do
 * nothing.
 */
#include "platform/wayland/MainQueueTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>

namespace platform::wayland {

MainQueueTimer::MainQueueTimer()
    : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

MainQueueTimer::~MainQueueTimer() {
  if (fd_ >= 0) close(fd_);
}

void MainQueueTimer::arm(std::optional<double> seconds) {
  if (fd_ < 0) return;
  // All zero disarms the timer; the interval stays zero, so it fires once.
  itimerspec spec{};
  if (seconds) {
    // A zero value would disarm the timer: the soonest is one nanosecond away.
    const double delay = std::isfinite(*seconds) && *seconds > 1e-9 ? *seconds : 1e-9;
    // A delay of 1.5 becomes 1 second and 500000000 nanoseconds.
    const double whole = std::floor(delay);
    spec.it_value.tv_sec = static_cast<time_t>(whole);
    spec.it_value.tv_nsec = static_cast<long>((delay - whole) * 1e9);
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0) spec.it_value.tv_nsec = 1;
  }
  timerfd_settime(fd_, 0, &spec, nullptr);
}

void MainQueueTimer::drain() {
  std::uint64_t expirations = 0;
  // The descriptor is non-blocking: once the count is taken, the next read fails and ends the
  // loop.
  while (fd_ >= 0 && read(fd_, &expirations, sizeof expirations) > 0) {
  }
}

}  // namespace platform::wayland
