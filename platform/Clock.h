#pragma once

#include <atomic>
#include <chrono>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {

// The process's monotonic clock, in seconds. One source serves uptime and timers alike, so a
// test that advances a manual clock moves both together.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

// Time moves only when the owner sets it: the clock of every deterministic test.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double start = 0.0) : seconds_(start) {}
  double now() const override { return seconds_.load(std::memory_order_acquire); }
  void set(double seconds) { seconds_.store(seconds, std::memory_order_release); }

 private:
  std::atomic<double> seconds_;
};

// Real time since the clock was made, from the steady clock.
#ifndef __EMSCRIPTEN__
class SteadyClock final : public Clock {
 public:
  SteadyClock() : origin_(std::chrono::steady_clock::now()) {}
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  }

 private:
  std::chrono::steady_clock::time_point origin_;
};
#else
// In a page, the steady clock is the page's monotonic clock read directly (in milliseconds): the
// standard one reads the same but throws system_error on a failure the page cannot have, which
// links the error messages and their printf into the package.
class SteadyClock final : public Clock {
 public:
  SteadyClock() : origin_(emscripten_get_now()) {}
  double now() const override { return (emscripten_get_now() - origin_) / 1000.0; }

 private:
  double origin_;
};
#endif

}  // namespace platform
