/*
 * Keeps the values of a show request from the engine's call until the bridge takes it off its
 * queue. The constructor moves the text and the configuration pointer in, and the accessors only
 * read, so the event can pass between threads through the queue without a lock of its own. A
 * consumer holding the base type asks getType before it casts to this class.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "keyboard/events/NKBIUnityEvent.h"

// A declaration is enough here, because a shared_ptr member does not need the complete type.
class NKBNativeKeyboardConfiguration;

// A request to show the keyboard for a field: its text, selection and configuration (none when
// the configuration was absent or did not parse).
class NKBKeyboardShowEvent final : public NKBIUnityEvent {
 public:
  NKBKeyboardShowEvent(std::u16string text, std::int32_t selectionStartPosition,
                       std::int32_t selectionEndPosition,
                       std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration)
      : selectionStartPosition_(selectionStartPosition),
        selectionEndPosition_(selectionEndPosition),
        text_(std::move(text)),
        configuration_(std::move(configuration)) {}

  EventType getType() const override { return EventType::KeyboardShow; }
  std::int32_t selectionStartPosition() const { return selectionStartPosition_; }
  std::int32_t selectionEndPosition() const { return selectionEndPosition_; }
  // The reference points into the event, so a caller that outlives its shared_ptr to the event
  // must copy the text.
  const std::u16string& text() const { return text_; }
  const std::shared_ptr<const NKBNativeKeyboardConfiguration>& configuration() const {
    return configuration_;
  }

 private:
  const std::int32_t selectionStartPosition_;
  const std::int32_t selectionEndPosition_;
  const std::u16string text_;
  const std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration_;
};
