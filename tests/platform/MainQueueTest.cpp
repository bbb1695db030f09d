/*
 * Checks the main queue against a clock that moves only when told to, so due times are exact and
 * nothing sleeps. Tasks go in with a delay and run inside runDue, which leaves the clock alone, or
 * advance, which moves it forward. One test schedules from several threads while the main thread
 * drains the queue. The last one feeds in delays and steps that are not usable times.
 */
#include "platform/MainQueue.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <thread>
#include <vector>

namespace {

class MainQueueTest : public ::testing::Test {
 protected:
  // Starting at 10 rather than 0 keeps a due time such as 10.5 distinct from its delay of 0.5.
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>(10.0);
  platform::MainQueue queue_{clock_};
};

TEST_F(MainQueueTest, RunsTasksInDueOrderAndFifoForEqualTimes) {
  std::vector<int> ran;
  // The latest task is scheduled first, so plain insertion order would give 3, 1, 2.
  queue_.dispatchAfter(0.2, [&] { ran.push_back(3); });
  queue_.dispatchAfter(0.1, [&] { ran.push_back(1); });
  queue_.dispatchAfter(0.1, [&] { ran.push_back(2); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(queue_.pendingCount(), 3u);
  // The step ends exactly at 10.2, when the last task is due, and such a task still runs.
  queue_.advance(0.2);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(clock_->now(), 10.2);
}

TEST_F(MainQueueTest, EachTaskSeesItsOwnDueTimeAsNow) {
  std::vector<double> seen;
  // A task that reschedules itself, like a poll, runs once per period within one advance.
  std::function<void()> tick = [&] {
    // Inside a task now() is the task's due time, not the end of the advance. Each new delay
    // counts from there: 10.5, 11.0, 11.5. The clock then goes on to 12.0.
    seen.push_back(queue_.now());
    if (seen.size() < 3) queue_.dispatchAfter(0.5, tick);
  };
  queue_.dispatchAfter(0.5, tick);
  queue_.advance(2.0);
  EXPECT_EQ(seen, (std::vector<double>{10.5, 11.0, 11.5}));
  EXPECT_DOUBLE_EQ(queue_.now(), 12.0);
}

TEST_F(MainQueueTest, TimeMovesOnlyWhenAdvanced) {
  bool ran = false;
  // Even a delay of 0 only queues the task; it waits for the next runDue.
  queue_.dispatchAfter(0, [&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(queue_.runDue(), 1u);
  EXPECT_TRUE(ran);
  queue_.dispatchAfter(1, [] {});
  EXPECT_EQ(queue_.runDue(), 0u);
  EXPECT_EQ(queue_.nextDueTime(), 11.0);
  EXPECT_DOUBLE_EQ(clock_->now(), 10.0);
}

TEST_F(MainQueueTest, ResetDropsPendingTasksAndInstallsTheClock) {
  bool ran = false;
  queue_.dispatchAfter(0, [&] { ran = true; });
  auto fresh = std::make_shared<platform::ManualClock>();
  queue_.reset(fresh);
  // The new clock starts at 0, so now() reads 1.0 after this step, where the old clock would have
  // given 11.0.
  queue_.advance(1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(queue_.pendingCount(), 0u);
  EXPECT_DOUBLE_EQ(queue_.now(), 1.0);
  EXPECT_TRUE(queue_.isMainThread());
}

TEST(MainQueueConcurrency, TasksScheduledFromManyThreadsAllRunOnTheMainThread) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::MainQueue queue(clock);
  constexpr int kThreads = 4, kTasksPerThread = 1000;
  // Needs no lock although many threads schedule: the producers only capture references, and the
  // tasks that write here run on the thread that calls runDue. The outer vector has its full size
  // from the start, so its elements do not move.
  std::vector<std::vector<int>> ranPerThread(kThreads);
  int offMainThread = 0;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kTasksPerThread; ++i) {
        queue.dispatchAfter(0, [&, t, i] {
          if (!queue.isMainThread()) ++offMainThread;
          ranPerThread[t].push_back(i);
        });
      }
    });
  }
  // Drains while the producers are still adding, until 4 * 1000 tasks have run. By then each
  // producer has queued its last task, so the joins below have little to wait for.
  while (true) {
    queue.runDue();
    std::size_t total = 0;
    for (const auto& ran : ranPerThread) total += ran.size();
    if (total == kThreads * kTasksPerThread) break;
    std::this_thread::yield();
  }
  for (auto& producer : producers) producer.join();
  EXPECT_EQ(offMainThread, 0);
  for (const auto& ran : ranPerThread) {
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kTasksPerThread));
    // The clock stands still, so all tasks have the same due time and run in the order they were
    // queued. Threads may interleave, but each one's own numbers stay ascending.
    for (int i = 0; i < kTasksPerThread; ++i) EXPECT_EQ(ran[i], i);
  }
}

}  // namespace

namespace {
TEST(MainQueueBadTime, NanAndNegativeDelaysMeanNowAndNanStepsMoveNothing) {
  auto clock = std::make_shared<platform::ManualClock>(1.0);
  platform::MainQueue queue(clock);
  std::vector<int> ran;
  queue.dispatchAfter(std::nan(""), [&] { ran.push_back(1); });
  // A due time of 1 - 5 = -4 would put this task ahead of the first. The expected order 1, 2 shows
  // that both delays are taken as 0.
  queue.dispatchAfter(-5, [&] { ran.push_back(2); });
  queue.dispatchAfter(INFINITY, [&] { ran.push_back(3); });
  // A NaN step leaves the clock where it is but still runs what is due.
  queue.advance(std::nan(""));
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(clock->now(), 1.0);
  queue.advance(-1);
  // An infinite step is ignored, so the task with the infinite delay does not run either. It is
  // still pending after the finite step of 1e9.
  queue.advance(INFINITY);
  EXPECT_DOUBLE_EQ(clock->now(), 1.0);
  queue.advance(1e9);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.pendingCount(), 1u);
}
}  // namespace
