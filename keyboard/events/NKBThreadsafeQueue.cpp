/*
 * Implements the queue as a doubly linked list: enqueue appends at lastNode_, dequeue takes from
 * firstNode_, and the count changes under the same lock as the links. Ownership runs from
 * firstNode_ through each next pointer, while lastNode_ and previous only observe. An empty queue
 * has both ends null and a count of zero.
 */
#include "keyboard/events/NKBThreadsafeQueue.h"

NKBThreadsafeQueue::~NKBThreadsafeQueue() {
  unlinkAll();
}

void NKBThreadsafeQueue::enqueue(std::shared_ptr<NKBIUnityEvent> value) {
  auto node = std::make_unique<NKBQueueNode>(std::move(value));  // allocated outside the lock
  std::lock_guard lock(queueLock_);
  // Taken before the move below empties `node`; the raw pointer stays good because the list then
  // owns the node.
  NKBQueueNode* added = node.get();
  if (!firstNode_) {
    firstNode_ = std::move(node);
    count_ = 1;
  } else {
    added->previous = lastNode_;
    lastNode_->next = std::move(node);
    ++count_;
  }
  lastNode_ = added;
}

std::shared_ptr<NKBIUnityEvent> NKBThreadsafeQueue::dequeue() {
  std::unique_ptr<NKBQueueNode> front;
  {
    std::lock_guard lock(queueLock_);
    if (!firstNode_) return nullptr;
    front = std::move(firstNode_);
    if (front->next) {
      // Moving the rest of the list out of the old front keeps it alive when that node is
      // destroyed.
      firstNode_ = std::move(front->next);
      // Without this the new front would point at a freed node, and unlinkAll would follow it.
      firstNode_->previous = nullptr;
      --count_;
    } else {
      lastNode_ = nullptr;
      count_ = 0;
    }
  }
  return std::move(front->value);  // the node itself is released here, outside the lock
}

bool NKBThreadsafeQueue::contains(const NKBIUnityEvent* value) const {
  std::lock_guard lock(queueLock_);
  if (count_ == 0) return false;
  for (const NKBQueueNode* node = firstNode_.get(); node; node = node->next.get()) {
    if (node->value.get() == value) return true;
  }
  return false;
}

std::uint64_t NKBThreadsafeQueue::getCount() const {
  std::lock_guard lock(queueLock_);
  return count_;
}

void NKBThreadsafeQueue::clear() {
  // Values whose last reference is here are destroyed under the lock, so an event's destructor
  // must not call back into this queue.
  std::lock_guard lock(queueLock_);
  unlinkAll();
}

// Takes no lock itself: clear holds it, and the destructor runs when no other thread may use the
// queue. With nodes A, B, C it resets B's next, then A's next, then firstNode_.
void NKBThreadsafeQueue::unlinkAll() {
  while (lastNode_) {
    NKBQueueNode* previous = lastNode_->previous;
    if (previous) {
      previous->next.reset();  // releases the back node and its value
    } else {
      firstNode_.reset();
    }
    lastNode_ = previous;
  }
  count_ = 0;
}
