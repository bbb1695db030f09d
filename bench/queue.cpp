// Enqueue/dequeue pairs through the engine request queue, with one and with several producers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "keyboard/events/NKBKeyboardHideEvent.h"
#include "keyboard/events/NKBThreadsafeQueue.h"

namespace {

void BM_QueueEnqueueDequeuePair(benchmark::State& state) {
  NKBThreadsafeQueue queue;
  auto event = std::make_shared<NKBKeyboardHideEvent>();
  for (auto _ : state) {
    queue.enqueue(event);
    benchmark::DoNotOptimize(queue.dequeue());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueueEnqueueDequeuePair);

// Producers enqueue as fast as they can while this thread drains; one item is one pair.
void BM_QueueSeveralProducers(benchmark::State& state) {
  const int producerCount = static_cast<int>(state.range(0));
  NKBThreadsafeQueue queue;
  auto event = std::make_shared<NKBKeyboardHideEvent>();
  std::atomic<bool> running{true};
  std::vector<std::thread> producers;
  for (int p = 0; p < producerCount; ++p) {
    producers.emplace_back([&] {
      while (running.load(std::memory_order_relaxed)) {
        // Keep the queue bounded so the benchmark measures contention, not memory growth.
        if (queue.getCount() < 4096) queue.enqueue(event);
      }
    });
  }
  for (auto _ : state) {
    while (!queue.dequeue()) {
    }
  }
  running = false;
  for (auto& producer : producers) producer.join();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueueSeveralProducers)->Arg(1)->Arg(4)->UseRealTime();

}  // namespace
