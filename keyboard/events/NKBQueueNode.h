#pragma once

#include <memory>

#include "keyboard/events/NKBIUnityEvent.h"

// One element of the queue. A node owns its newer neighbour; the link back to the older one is
// non-owning, so the list holds no cycle.
struct NKBQueueNode {
  explicit NKBQueueNode(std::shared_ptr<NKBIUnityEvent> value) : value(std::move(value)) {}

  std::shared_ptr<NKBIUnityEvent> value;
  std::unique_ptr<NKBQueueNode> next;  // toward the back (newer)
  NKBQueueNode* previous = nullptr;    // toward the front (older)
};
