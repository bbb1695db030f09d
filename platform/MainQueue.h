#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/Clock.h"

namespace platform {

// The main dispatch queue. Any thread may schedule work; the main thread runs it, in due-time
// order (first come, first served among equal times), and never inside the call that scheduled
// it. The queue owns the clock, so uptime and timers never disagree.
class MainQueue {
 public:
  using Task = std::function<void()>;

  explicit MainQueue(std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>());
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

  // Schedules `task` to run `delaySeconds` from now (a delay of 0 or less means the next
  // opportunity). Safe from any thread.
  void dispatchAfter(double delaySeconds, Task task);

  // Seconds on the queue's clock.
  double now() const { return clock()->now(); }
  std::shared_ptr<Clock> clock() const;

  // Main thread: runs every task that is due now, including tasks that become due while they
  // run. Returns how many ran.
  std::size_t runDue();

  // Main thread, manual clock only: moves time forward by `seconds`, stopping at each task's due
  // time so that the task reads that time as now, and runs the tasks in order.
  void advance(double seconds);

  // When the earliest task is due, if any.
  std::optional<double> nextDueTime() const;
  std::size_t pendingCount() const;

  // Drops every scheduled task and installs `clock`; the calling thread becomes the main thread.
  void reset(std::shared_ptr<Clock> clock);

  bool isMainThread() const;

 private:
  using Key = std::pair<double, std::uint64_t>;  // due time, then arrival order
  std::optional<Task> takeTaskDueBy(double time, double* due);

  mutable std::mutex mutex_;
  std::shared_ptr<Clock> clock_;
  std::map<Key, Task> tasks_;
  std::uint64_t nextSequence_ = 0;
  std::thread::id mainThread_;
};

}  // namespace platform
