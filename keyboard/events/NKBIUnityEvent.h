#pragma once

#include <cstdint>

// The codes that tell queued engine requests apart; frozen, the engine may log them.
enum class EventType : std::int32_t {
  TextEditUpdate = 0,
  KeyboardShow = 1,
  KeyboardHide = 2,
};

// An engine request waiting in the bridge's queue. Built once on the engine's thread, never
// changed afterwards, and compared by identity only.
class NKBIUnityEvent {
 public:
  virtual ~NKBIUnityEvent() = default;
  virtual EventType getType() const = 0;
};
