#pragma once

#include <cstdint>
#include <string>

#include "keyboard/events/NKBIUnityEvent.h"

// The engine's own text and selection for the focused field.
class NKBTextEditUpdateEvent final : public NKBIUnityEvent {
 public:
  NKBTextEditUpdateEvent(std::u16string text, std::int32_t selectionStartPosition,
                         std::int32_t selectionEndPosition)
      : selectionStartPosition_(selectionStartPosition),
        selectionEndPosition_(selectionEndPosition),
        text_(std::move(text)) {}

  EventType getType() const override { return EventType::TextEditUpdate; }
  std::int32_t selectionStartPosition() const { return selectionStartPosition_; }
  std::int32_t selectionEndPosition() const { return selectionEndPosition_; }
  const std::u16string& text() const { return text_; }

 private:
  const std::int32_t selectionStartPosition_;
  const std::int32_t selectionEndPosition_;
  const std::u16string text_;
};
