#pragma once

#include "keyboard/events/NKBIUnityEvent.h"

// A request to hide the keyboard; it carries nothing.
class NKBKeyboardHideEvent final : public NKBIUnityEvent {
 public:
  EventType getType() const override { return EventType::KeyboardHide; }
};
