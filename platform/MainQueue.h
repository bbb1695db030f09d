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

#include "base/Mutex.h"
#include "platform/Clock.h"

namespace platform {

// The main dispatch queue. Any thread may schedule work; the main thread runs it, in due-time
// order (first come, first served among equal times), and never inside the call that scheduled
// it. The queue owns the clock, so uptime and timers never disagree.
//
// A device drives it: the simulated device advances a manual clock; a device with a real event
// loop watches the earliest due time (setDueTimeObserver), keeps one timer armed for it, and
// calls runDue when the timer fires.
class MainQueue {
 public:
  using Task = std::function<void()>;
  // Receives the earliest due time on the queue's clock, or none once nothing is scheduled.
  using DueTimeObserver = std::function<void(std::optional<double> earliest)>;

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

  // Installs the one observer of the earliest due time (null removes it) and tells it the
  // current one at once. From then on it hears, in order: the new earliest time when a task is
  // scheduled ahead of all others, and at the end of every runDue or advance the time of what is
  // left (even when unchanged: a timer that fired a little early is armed again). It runs on the
  // thread whose call made the change and may read the queue; it should only arm a timer, not
  // schedule work. A time it hears may already have passed: that means "run what is due now".
  void setDueTimeObserver(DueTimeObserver observer);

  // Drops every scheduled task and the due-time observer and installs `clock`; the calling
  // thread becomes the main thread.
  void reset(std::shared_ptr<Clock> clock);

  bool isMainThread() const;

 private:
  using Key = std::pair<double, std::uint64_t>;  // due time, then arrival order
  std::optional<Task> takeTaskDueBy(double time, double* due);
  enum class Announce { WhenChanged, Always };
  // Tells the observer the earliest due time: always, or when it differs from the last it heard.
  void announceEarliest(Announce when);
  std::optional<double> earliestLocked() const;

  mutable nkb::Mutex mutex_;
  // Held while the observer runs, so that announcements from several threads arrive in order.
  nkb::RecursiveMutex announcing_;
  std::shared_ptr<Clock> clock_;
  std::map<Key, Task> tasks_;
  std::uint64_t nextSequence_ = 0;
  std::thread::id mainThread_;
  std::shared_ptr<const DueTimeObserver> observer_;
  std::optional<double> announced_;
};

}  // namespace platform
