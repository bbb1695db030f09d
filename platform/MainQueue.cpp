/*
 * Keeps tasks in a map ordered by due time and then arrival number, so the first entry is the next
 * to run. The running thread takes tasks out one at a time and calls them with no lock held, so a
 * task may schedule more. Scheduling and running then report the earliest due time to the
 * observer. Where both locks are needed, announcing_ is taken before mutex_.
 */
#include "platform/MainQueue.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Delays and steps of time: NaN and negative values mean none; +infinity stays (a task so delayed
// never comes due).
double nonNegative(double seconds) {
  // The comparison is false for NaN, which therefore gives 0; std::max(seconds, 0.0) would return
  // the NaN, and a NaN key would break the map's ordering.
  return seconds > 0 ? seconds : 0.0;
}

}  // namespace

MainQueue::MainQueue(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), mainThread_(std::this_thread::get_id()) {}

void MainQueue::dispatchAfter(double delaySeconds, Task task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    const double due = clock_->now() + nonNegative(delaySeconds);
    tasks_.emplace(Key{due, nextSequence_++}, std::move(task));
  }
  announceEarliest(Announce::WhenChanged);
}

std::shared_ptr<Clock> MainQueue::clock() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

std::optional<MainQueue::Task> MainQueue::takeTaskDueBy(double time, double* due) {
  std::lock_guard lock(mutex_);
  if (tasks_.empty() || tasks_.begin()->first.first > time) return std::nullopt;
  auto node = tasks_.extract(tasks_.begin());
  if (due) *due = node.key().first;
  return std::move(node.mapped());
}

std::size_t MainQueue::runDue() {
  std::size_t ran = 0;
  while (auto task = takeTaskDueBy(now(), nullptr)) {
    (*task)();
    ++ran;
  }
  announceEarliest(Announce::Always);
  return ran;
}

void MainQueue::advance(double seconds) {
  auto manual = std::dynamic_pointer_cast<ManualClock>(clock());
  if (!manual) {
    runDue();
    return;
  }
  const double target = manual->now() + nonNegative(seconds);
  if (std::isinf(target)) {
    runDue();  // an endless step would never finish: run what is due and keep the time
    return;
  }
  double due = 0;
  while (auto task = takeTaskDueBy(target, &due)) {
    // At time 10 with tasks due at 8 and 12, advance(5) runs the first at 10, the second at 12,
    // and ends at 15: an overdue task does not turn the clock back.
    if (due > manual->now()) manual->set(due);
    (*task)();
  }
  manual->set(target);
  announceEarliest(Announce::Always);
}

std::optional<double> MainQueue::nextDueTime() const {
  std::lock_guard lock(mutex_);
  return earliestLocked();
}

std::size_t MainQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void MainQueue::setDueTimeObserver(DueTimeObserver observer) {
  std::lock_guard announcing(announcing_);
  std::shared_ptr<const DueTimeObserver> installed;
  std::optional<double> earliest;
  {
    std::lock_guard lock(mutex_);
    if (observer) installed = std::make_shared<const DueTimeObserver>(std::move(observer));
    observer_ = installed;
    earliest = earliestLocked();
    announced_ = earliest;
  }
  if (installed) (*installed)(earliest);
}

void MainQueue::announceEarliest(Announce when) {
  // Held from reading the time until the observer returns, so another thread's newer time cannot
  // be followed by this older one.
  std::lock_guard announcing(announcing_);
  std::shared_ptr<const DueTimeObserver> observer;
  std::optional<double> earliest;
  {
    std::lock_guard lock(mutex_);
    if (!observer_) return;
    earliest = earliestLocked();
    // With 5 announced, a new task due at 7 changes nothing and stays silent; one due at 3 is
    // announced.
    if (when == Announce::WhenChanged && earliest == announced_) return;
    announced_ = earliest;
    // This copy keeps the function alive even if the observer replaces or removes itself while it
    // runs.
    observer = observer_;
  }
  (*observer)(earliest);
}

std::optional<double> MainQueue::earliestLocked() const {
  if (tasks_.empty()) return std::nullopt;
  return tasks_.begin()->first.first;
}

void MainQueue::reset(std::shared_ptr<Clock> clock) {
  std::map<Key, Task> dropped;
  std::shared_ptr<const DueTimeObserver> observer;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
    observer.swap(observer_);
    announced_.reset();
    clock_ = std::move(clock);
    mainThread_ = std::this_thread::get_id();
  }
  // `dropped` and `observer` are destroyed outside the lock: their captures may schedule or log.
}

bool MainQueue::isMainThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == mainThread_;
}

}  // namespace platform
