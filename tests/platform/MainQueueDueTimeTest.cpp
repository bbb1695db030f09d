#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/MainQueue.h"

namespace {

using Times = std::vector<std::optional<double>>;

class MainQueueDueTimeTest : public ::testing::Test {
 protected:
  void observe() {
    queue_.setDueTimeObserver([this](std::optional<double> earliest) {
      heard_.push_back(earliest);
      // The observer may read the queue: it runs outside the queue's lock.
      EXPECT_EQ(queue_.nextDueTime(), earliest);
    });
  }
  Times take() { return std::exchange(heard_, {}); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>(10.0);
  platform::MainQueue queue_{clock_};
  Times heard_;
};

TEST_F(MainQueueDueTimeTest, TheObserverHearsEachNewEarliestTime) {
  queue_.dispatchAfter(2, [] {});
  observe();
  EXPECT_EQ(take(), Times{12.0}) << "told at once";

  queue_.dispatchAfter(3, [] {});
  queue_.dispatchAfter(2, [] {});
  EXPECT_EQ(take(), Times{}) << "not ahead of the earliest";
  queue_.dispatchAfter(0.5, [] {});
  queue_.dispatchAfter(-1, [] {});
  EXPECT_EQ(take(), (Times{10.5, 10.0}));

  queue_.advance(1);
  EXPECT_EQ(take(), Times{12.0}) << "once the due work ran";
  queue_.advance(5);
  EXPECT_EQ(take(), Times{std::nullopt});

  queue_.setDueTimeObserver(nullptr);
  queue_.dispatchAfter(1, [] {});
  EXPECT_EQ(take(), Times{});
}

TEST_F(MainQueueDueTimeTest, RunDueTellsWhatIsLeftEvenWhenUnchanged) {
  observe();
  queue_.dispatchAfter(1, [] {});
  take();
  clock_->set(10.999);  // a timer that fired a little early runs nothing
  EXPECT_EQ(queue_.runDue(), 0u);
  EXPECT_EQ(take(), Times{11.0}) << "so the device arms it again";
}

TEST_F(MainQueueDueTimeTest, WorkScheduledWhileRunningEndsWithWhatIsLeft) {
  observe();
  queue_.dispatchAfter(1, [this] {
    queue_.dispatchAfter(0, [] {});  // due now: the same runDue runs it
    queue_.dispatchAfter(4, [] {});
  });
  take();
  clock_->set(11);
  EXPECT_EQ(queue_.runDue(), 2u);
  EXPECT_EQ(take(), Times{15.0}) << "the device's timer is already running the due work";
}

TEST_F(MainQueueDueTimeTest, ResetDropsTheObserver) {
  observe();
  EXPECT_EQ(take(), Times{std::nullopt});
  queue_.reset(clock_);
  queue_.dispatchAfter(1, [] {});
  EXPECT_EQ(take(), Times{});
}

// What a device with a real event loop does: one timer armed at the time the observer last
// heard, and runDue when it fires. Polls and chained work run at their own times.
TEST_F(MainQueueDueTimeTest, OneTimerArmedFromTheObserverRunsEverythingAtItsTime) {
  std::optional<double> timer;
  queue_.setDueTimeObserver([&](std::optional<double> earliest) { timer = earliest; });
  std::vector<double> ran;
  std::function<void()> poll = [&] {
    ran.push_back(queue_.now());
    if (ran.size() < 3) queue_.dispatchAfter(0.1, poll);
  };
  queue_.dispatchAfter(0.25, [&] { ran.push_back(queue_.now()); });
  queue_.dispatchAfter(0.1, poll);

  int firings = 0;
  while (timer && firings < 10) {
    clock_->set(*timer);
    queue_.runDue();
    ++firings;
  }
  ASSERT_EQ(ran.size(), 4u);
  const std::vector<double> expected{10.1, 10.2, 10.25, 10.3};
  for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_DOUBLE_EQ(ran[i], expected[i]) << i;
  EXPECT_EQ(firings, 4);
  EXPECT_EQ(queue_.pendingCount(), 0u);
}

}  // namespace
