#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "base/Mutex.h"
#include "keyboard/session/AgreedText.h"
#include "keyboard/session/ChangeSpan.h"
#include "keyboard/validation/IncrementalValidator.h"

namespace nkb {

struct Selection {
  std::int32_t start = 0;
  std::int32_t end = 0;
  bool operator==(const Selection&) const = default;
};

// The units of the view's text, read where the view keeps them: the model reads only those it
// must see.
class TextUnits {
 public:
  virtual char16_t at(std::int64_t index) const = 0;

 protected:
  ~TextUnits() = default;
};

// What to relay to the engine, decided by EngineText::relay.
struct RelayOrder {
  // The view's whole text (onTextEditUpdate), or else a delta (onTextEditDelta): units
  // [delta.start, delta.referenceEnd) of the text the engine holds become units
  // [delta.start, delta.end) of the view's text. Never half a surrogate pair.
  bool whole = true;
  ChangeSpan::Span delta;
  Selection selection;
  std::int64_t length = 0;  // the view's text's
};

// How the view's text changed, as the model takes it from the view's did-change.
struct ViewChange {
  enum class Kind {
    Told,       // by the edit that should-change allowed, [location, location + removed) became
                // `inserted` units
    Unchanged,  // marked text committed as it stood
    Untold,     // in a way nobody told: nothing known of the text still holds
  };
  Kind kind = Kind::Untold;
  std::int64_t location = 0;
  std::int64_t removed = 0;
  std::int64_t inserted = 0;
};

// What the engine holds of the current view's text, kept as lengths and ranges, never as the
// text: the text the bridge relayed last or the engine sent last, how the view's text differs from
// it since, and the selection both sides agree on. From these it decides what a relay sends: a
// delta that costs what the edits changed, or the whole text when it cannot know the range.
// The engine's texts are counted from any thread; everything else is the main thread's.
class EngineText {
 public:
  // --- Any thread -------------------------------------------------------------------------------

  // The engine sent a show or an update with a text of `length` units, which it holds from now on.
  void engineSent(std::int64_t length);
  // How many texts the engine has sent so far.
  std::uint64_t textsSent() const;
  // How many texts the engine has heard from the bridge.
  std::uint64_t textsRelayed() const { return textsRelayed_.load(std::memory_order_acquire); }

  // --- Main thread ------------------------------------------------------------------------------

  // The pump has taken every text the engine sent up to the `count`th. When a delta superseded
  // them before, the engine holds the last relayed text instead, so the view's text (`viewLength`
  // units, none without a view) goes to it whole with the next relay.
  void textsTaken(std::uint64_t count, std::optional<std::int64_t> viewLength);
  // Whether the engine has sent a show or an update that the pump has yet to take.
  bool textsPending() const;

  // Should-change allowed units [location, location + removed) of `view`'s text, `text`, to
  // become `inserted` units; any other question forgets it. (A view is named by its text's
  // storage.)
  void editAllowed(const void* view, const SplitText& text, std::int64_t location,
                   std::int64_t removed, std::int64_t inserted);
  void editRefused() {
    told_.reset();
    agreed_.editRefused();
  }
  // The view's did-change: its text is `length` units now. `composing`: it holds marked text;
  // `compositionRelayed`: a composition was under way when the text last went out.
  ViewChange viewChanged(const void* view, std::int64_t length, bool composing,
                         bool compositionRelayed);
  // The bridge sets units [location, location + removed) of the view's text, `before`, to
  // `inserted` units.
  void viewWritten(const SplitText& before, std::int64_t location, std::int64_t removed,
                   std::int64_t inserted);

  // The view's text (`length` units, read through `units`) goes to the engine with `selection`,
  // as a delta when the engine takes deltas. Relayed() once the engine has heard it, the text of
  // `view` after `edits` edits of it.
  RelayOrder relay(std::int64_t length, Selection selection, bool deltaWanted,
                   const TextUnits& units);
  void relayed(const RelayOrder& order, const void* view, std::uint64_t edits);

  // The engine's text of `length` units is in the view (`view` after `edits` edits): both sides
  // agree on it.
  void engineTextShown(const void* view, std::uint64_t edits, std::int64_t length);
  // Whether the view's text (`text`, of `view` after `edits` edits) is the one both sides agreed
  // on, and whether `candidate` (an engine update) is (AgreedText).
  bool viewHoldsAgreedText(const void* view, std::uint64_t edits, const SplitText& text) {
    return agreed_.heldBy(view, edits, text);
  }
  bool isAgreedText(std::u16string_view candidate, const void* view, std::uint64_t edits,
                    const SplitText& text) const {
    return agreed_.is(candidate, view, edits, text);
  }
  // Both sides agree on `selection`: the engine's is in the view, or the view's went to it.
  void selectionAgreed(Selection selection) { agreedSelection_ = selection; }
  // The view's selection moved to `selection`; answers whether the engine must hear it: whether
  // it differs from the agreed one (which it becomes).
  bool selectionMoved(Selection selection);
  // The engine holds the text relayed last, which the view's (`viewLength` units) no longer is:
  // the next relay sends the view's whole.
  void engineHoldsLastRelayed(std::int64_t viewLength);

  Selection agreedSelection() const { return agreedSelection_; }

 private:
  ChangeSpan::Span deltaOf(std::int64_t length, const TextUnits& units) const;
  std::optional<std::int64_t> textNotTaken() const;

  // How the view's text differs from the one the engine holds.
  ChangeSpan unrelayed_;
  // The edit that should-change allowed last, until the view's did-change.
  struct ToldEdit {
    const void* view = nullptr;
    std::int64_t location = 0;
    std::int64_t removed = 0;
    std::int64_t inserted = 0;
    std::int64_t resultingLength = 0;
  };
  std::optional<ToldEdit> told_;
  // The length of the text relayed last.
  std::int64_t lastRelayedLength_ = 0;
  // The text both sides agreed on, known as which of the view's texts it was.
  AgreedText agreed_;
  Selection agreedSelection_;

  // The engine's texts, counted as the engine sends them (any thread) and as the pump takes them
  // or a relayed text supersedes them.
  mutable nkb::Mutex textsLock_;
  std::uint64_t textsSent_ = 0;
  std::int64_t lastSentLength_ = 0;
  std::uint64_t textsSeen_ = 0;
  // Texts the pump has taken, and those a delta superseded before the pump took them: the view
  // then takes a text that the engine no longer holds.
  std::uint64_t textsTaken_ = 0;
  std::uint64_t textsSuperseded_ = 0;
  std::atomic<std::uint64_t> textsRelayed_ = 0;
};

}  // namespace nkb
