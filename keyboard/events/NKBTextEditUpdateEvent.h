#pragma once

#include <cstdint>
#include <string>

#include "keyboard/events/NKBIUnityEvent.h"

// The engine's own text and selection for the focused field, and how many of the bridge's
// relayed texts the engine had heard when it sent them.
class NKBTextEditUpdateEvent final : public NKBIUnityEvent {
 public:
  NKBTextEditUpdateEvent(std::u16string text, std::int32_t selectionStartPosition,
                         std::int32_t selectionEndPosition, std::uint64_t textsHeard = 0)
      : selectionStartPosition_(selectionStartPosition),
        selectionEndPosition_(selectionEndPosition),
        textsHeard_(textsHeard),
        text_(std::move(text)) {}

  EventType getType() const override { return EventType::TextEditUpdate; }
  std::int32_t selectionStartPosition() const { return selectionStartPosition_; }
  std::int32_t selectionEndPosition() const { return selectionEndPosition_; }
  const std::u16string& text() const { return text_; }
  std::uint64_t textsHeard() const { return textsHeard_; }

 private:
  const std::int32_t selectionStartPosition_;
  const std::int32_t selectionEndPosition_;
  const std::uint64_t textsHeard_;
  const std::u16string text_;
};
