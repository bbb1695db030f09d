/*
 * Exercises the queue that carries keyboard events between threads, along with the type codes of
 * the events. The single-threaded tests fix its order, its comparison by object identity and the
 * moment it gives up ownership, which they observe through shared and weak pointers. The last test
 * runs several producers against one consumer and checks that nothing is lost, repeated or
 * reordered within a producer.
 */
#include "keyboard/events/NKBThreadsafeQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "keyboard/events/NKBKeyboardHideEvent.h"
#include "keyboard/events/NKBKeyboardShowEvent.h"
#include "keyboard/events/NKBTextEditUpdateEvent.h"

namespace {

// The start value fills both ends of the selection, which lets a test use it as a sequence number.
std::shared_ptr<NKBIUnityEvent> textEvent(std::u16string text = u"t", int32_t start = 0) {
  return std::make_shared<NKBTextEditUpdateEvent>(std::move(text), start, start);
}

// Pins the numeric values, so reordering the enumerators would fail here.
TEST(NKBEvents, EachClassReportsItsFixedCode) {
  EXPECT_EQ(static_cast<int>(NKBTextEditUpdateEvent(u"a", 1, 2).getType()), 0);
  EXPECT_EQ(static_cast<int>(NKBKeyboardShowEvent(u"a", 1, 2, nullptr).getType()), 1);
  EXPECT_EQ(static_cast<int>(NKBKeyboardHideEvent().getType()), 2);
  const NKBKeyboardShowEvent show(u"abc", 1, 2, nullptr);
  EXPECT_EQ(show.text(), u"abc");
  EXPECT_EQ(show.selectionStartPosition(), 1);
  EXPECT_EQ(show.selectionEndPosition(), 2);
  EXPECT_EQ(show.configuration(), nullptr);
}

TEST(NKBThreadsafeQueue, DequeueOnEmptyReturnsNothing) {
  NKBThreadsafeQueue queue;
  EXPECT_EQ(queue.dequeue(), nullptr);
  EXPECT_EQ(queue.getCount(), 0u);
  EXPECT_FALSE(queue.contains(nullptr));
}

TEST(NKBThreadsafeQueue, FirstInFirstOutByIdentity) {
  NKBThreadsafeQueue queue;
  // Mixes event classes, since the queue holds them through their common base.
  std::shared_ptr<NKBIUnityEvent> a = textEvent(u"a"), b = std::make_shared<NKBKeyboardHideEvent>(),
                                  c = textEvent(u"c");
  queue.enqueue(a);
  queue.enqueue(b);
  queue.enqueue(c);
  EXPECT_EQ(queue.getCount(), 3u);
  EXPECT_EQ(queue.dequeue(), a);
  EXPECT_EQ(queue.dequeue(), b);
  EXPECT_EQ(queue.dequeue(), c);
  EXPECT_EQ(queue.dequeue(), nullptr);
  EXPECT_EQ(queue.getCount(), 0u);

  // The queue works again after it has run empty.
  queue.enqueue(b);
  EXPECT_EQ(queue.getCount(), 1u);
  EXPECT_EQ(queue.dequeue(), b);
}

TEST(NKBThreadsafeQueue, ContainsComparesIdentityNotContent) {
  NKBThreadsafeQueue queue;
  auto event = textEvent(u"same", 1);
  auto twin = textEvent(u"same", 1);
  queue.enqueue(event);
  EXPECT_TRUE(queue.contains(event.get()));
  // The twin has the same text and selection but is another object, so it is not found.
  EXPECT_FALSE(queue.contains(twin.get()));
}

// The queue does not merge duplicates: each enqueue adds an entry of its own.
TEST(NKBThreadsafeQueue, TheSameObjectQueuedTwiceComesOutTwice) {
  NKBThreadsafeQueue queue;
  auto event = textEvent();
  queue.enqueue(event);
  queue.enqueue(event);
  EXPECT_EQ(queue.getCount(), 2u);
  EXPECT_EQ(queue.dequeue(), event);
  EXPECT_EQ(queue.dequeue(), event);
}

TEST(NKBThreadsafeQueue, ClearEmptiesAndReleasesValuesNobodyElseHolds) {
  NKBThreadsafeQueue queue;
  auto kept = textEvent(u"kept");
  std::weak_ptr<NKBIUnityEvent> dropped;
  {
    // This owner ends with the block, leaving the queue as the sole holder. The weak pointer can
    // then show whether clear really destroyed the event.
    auto event = textEvent(u"dropped");
    dropped = event;
    queue.enqueue(event);
  }
  queue.enqueue(kept);
  queue.enqueue(textEvent());
  queue.clear();
  EXPECT_EQ(queue.getCount(), 0u);
  EXPECT_EQ(queue.dequeue(), nullptr);
  EXPECT_TRUE(dropped.expired());
  // A count of 1 means the queue has dropped its own reference to the event that the test still
  // holds.
  EXPECT_EQ(kept.use_count(), 1);
  queue.enqueue(kept);
  EXPECT_EQ(queue.getCount(), 1u);
  EXPECT_EQ(queue.dequeue(), kept);
}

TEST(NKBThreadsafeQueue, AVeryLongQueueIsReleasedWithoutRecursion) {
  auto queue = std::make_unique<NKBThreadsafeQueue>();
  auto event = textEvent();
  for (int i = 0; i < 1'000'000; ++i) queue->enqueue(event);
  queue.reset();  // would overflow the stack if nodes released their neighbours recursively
  // A million entries shared this event, so a count of 1 shows that every one of them was
  // released.
  EXPECT_EQ(event.use_count(), 1);
}

TEST(NKBThreadsafeQueueConcurrency, ManyProducersOneConsumerKeepEveryEventOnceAndInOrder) {
  constexpr int kProducers = 4;
  constexpr int kEventsPerProducer = 100'000;
  NKBThreadsafeQueue queue;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue, p] {
      for (int i = 0; i < kEventsPerProducer; ++i) {
        // The producer is told by the text, the order by the selection start.
        queue.enqueue(textEvent(std::u16string(1, static_cast<char16_t>(u'0' + p)), i));
      }
    });
  }
  std::vector<int> nextExpected(kProducers, 0);
  int received = 0;
  while (received < kProducers * kEventsPerProducer) {
    // Nobody else removes events, so a count above 0 cannot fall back before the dequeue below,
    // which must therefore return an event.
    if (queue.getCount() == 0) {
      std::this_thread::yield();
      continue;
    }
    // The cast needs no runtime check because the producers enqueue text events and nothing else.
    auto event = std::static_pointer_cast<NKBTextEditUpdateEvent>(queue.dequeue());
    ASSERT_NE(event, nullptr);
    const int producer = event->text()[0] - u'0';
    // Order is checked per producer, as events of different producers may interleave freely.
    ASSERT_EQ(event->selectionStartPosition(), nextExpected[producer]);
    ++nextExpected[producer];
    ++received;
  }
  for (auto& producer : producers) producer.join();
  EXPECT_EQ(queue.getCount(), 0u);
  EXPECT_EQ(nextExpected, std::vector<int>(kProducers, kEventsPerProducer));
}

}  // namespace
