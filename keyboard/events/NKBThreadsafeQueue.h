#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "base/Mutex.h"
#include "keyboard/events/NKBIUnityEvent.h"
#include "keyboard/events/NKBQueueNode.h"

// First-in, first-out queue of engine requests: engine threads enqueue, the main thread
// dequeues. Each operation holds the queue's lock from its first to its last access, and nothing
// else; there is no waiting or signalling, the consumer polls.
class NKBThreadsafeQueue {
 public:
  NKBThreadsafeQueue() = default;
  NKBThreadsafeQueue(const NKBThreadsafeQueue&) = delete;
  NKBThreadsafeQueue& operator=(const NKBThreadsafeQueue&) = delete;
  ~NKBThreadsafeQueue();

  void enqueue(std::shared_ptr<NKBIUnityEvent> value);
  // The oldest value, removed from the queue; null when the queue is empty.
  std::shared_ptr<NKBIUnityEvent> dequeue();
  // Whether some node holds that very object (identity, not equal content).
  bool contains(const NKBIUnityEvent* value) const;
  std::uint64_t getCount() const;
  void clear();

 private:
  // Unlinks every node from the back, one at a time, so that a long queue never releases its
  // nodes recursively.
  void unlinkAll();

  mutable nkb::Mutex queueLock_;
  std::unique_ptr<NKBQueueNode> firstNode_;
  NKBQueueNode* lastNode_ = nullptr;
  std::uint64_t count_ = 0;
};
