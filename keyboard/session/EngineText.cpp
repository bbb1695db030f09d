#include "keyboard/session/EngineText.h"

#include <algorithm>
#include <utility>

namespace nkb {

namespace {

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// --- The engine's texts -------------------------------------------------------------------------

void EngineText::engineSent(std::int64_t length) {
  std::lock_guard lock(textsLock_);
  ++textsSent_;
  lastSentLength_ = length;
}

std::uint64_t EngineText::textsSent() const {
  std::lock_guard lock(textsLock_);
  return textsSent_;
}

void EngineText::textsTaken(std::uint64_t count, std::optional<std::int64_t> viewLength) {
  bool superseded = false;
  {
    std::lock_guard lock(textsLock_);
    superseded = count > textsTaken_ && count <= textsSuperseded_;
    textsTaken_ = std::max(textsTaken_, count);
    textsSeen_ = std::max(textsSeen_, count);
  }
  // Every text the pump just took was sent before the last relayed text, which the engine holds
  // instead.
  if (superseded && viewLength) engineHoldsLastRelayed(*viewLength);
}

bool EngineText::textsPending() const {
  std::lock_guard lock(textsLock_);
  return textsTaken_ != textsSent_;
}

std::optional<std::int64_t> EngineText::textNotTaken() const {
  std::lock_guard lock(textsLock_);
  if (textsSent_ == textsSeen_) return std::nullopt;
  return lastSentLength_;
}

// --- The view's edits ---------------------------------------------------------------------------

void EngineText::editAllowed(const void* view, const SplitText& text, std::int64_t location,
                             std::int64_t removed, std::int64_t inserted) {
  const auto textLength = static_cast<std::int64_t>(text.size());
  told_ = ToldEdit{view, location, removed, inserted, textLength - removed + inserted};
  agreed_.editAllowed(location, removed, inserted, text);
}

ViewChange EngineText::viewChanged(const void* view, std::int64_t length, bool composing,
                                   bool compositionRelayed) {
  const auto told = std::exchange(told_, std::nullopt);
  if (told && told->view == view && told->resultingLength == length) {
    unrelayed_.add(told->location, told->removed, told->inserted);
    agreed_.viewChanged(true);
    return {ViewChange::Kind::Told, told->location, told->removed, told->inserted};
  }
  // Marked text committed as it stands changes nothing.
  if (compositionRelayed && !composing && length == unrelayed_.length()) {
    agreed_.editRefused();
    return {ViewChange::Kind::Unchanged};
  }
  unrelayed_.addUnknown(length);
  agreed_.viewChanged(false);
  return {ViewChange::Kind::Untold};
}

void EngineText::viewWritten(const SplitText& before, std::int64_t location, std::int64_t removed,
                             std::int64_t inserted) {
  unrelayed_.add(location, removed, inserted);
  agreed_.viewWritten(location, removed, inserted, before);
}

// --- Relaying -----------------------------------------------------------------------------------

RelayOrder EngineText::relay(std::int64_t length, Selection selection, bool deltaWanted,
                             const TextUnits& units) {
  RelayOrder order;
  order.whole = !deltaWanted;
  order.selection = selection;
  order.length = length;
  textsRelayed_.fetch_add(1, std::memory_order_acq_rel);
  if (deltaWanted) order.delta = deltaOf(length, units);
  {
    // The engine's own texts are superseded now, also those the pump has yet to take, whether it
    // hears this text whole or as a delta: a delta it takes later counts from this text.
    std::lock_guard lock(textsLock_);
    if (textsSeen_ != textsSent_) textsSuperseded_ = textsSent_;
    textsSeen_ = textsSent_;
  }
  return order;
}

ChangeSpan::Span EngineText::deltaOf(std::int64_t length, const TextUnits& units) const {
  // The engine holds a text of its own that the view has not taken: all of it is replaced.
  if (const auto sent = textNotTaken()) return {0, *sent, length};
  // The view changed untold: all of it.
  if (unrelayed_.length() != length) return {0, unrelayed_.referenceLength(), length};
  ChangeSpan::Span delta{0, 0, 0};
  if (const auto& span = unrelayed_.span()) {
    delta = *span;
    // Never half a surrogate pair: the replacement goes out as UTF-8. Around the span the two
    // texts are the same, so both ends widen alike.
    if (delta.start > 0 && isHighSurrogate(units.at(delta.start - 1))) --delta.start;
    if (delta.end < length && isLowSurrogate(units.at(delta.end))) {
      ++delta.end;
      ++delta.referenceEnd;
    }
  }
  return delta;
}

void EngineText::relayed(const RelayOrder& order, const void* view, std::uint64_t edits) {
  agreed_.agree(view, edits, order.length);
  lastRelayedLength_ = order.length;
  unrelayed_.reset(order.length);
  agreedSelection_ = order.selection;
}

// --- Agreement ----------------------------------------------------------------------------------

void EngineText::engineTextShown(const void* view, std::uint64_t edits, std::int64_t length) {
  agreed_.agree(view, edits, length);
  unrelayed_.reset(length);
}

bool EngineText::selectionMoved(Selection selection) {
  if (selection == agreedSelection_) return false;
  agreedSelection_ = selection;
  return true;
}

void EngineText::engineHoldsLastRelayed(std::int64_t viewLength) {
  unrelayed_.reset(lastRelayedLength_);
  unrelayed_.addUnknown(viewLength);
}

}  // namespace nkb
