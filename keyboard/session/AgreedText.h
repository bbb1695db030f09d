#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/session/ChangeSpan.h"
#include "keyboard/validation/IncrementalValidator.h"

namespace nkb {

// The text that the engine and the current view last agreed on, known without a copy of it:
// which of the view's texts it was (the view's storage and how many edits that storage had then)
// and how the view's text changed since, as one span and the agreed units the span replaced.
// While the bridge relays every edit at once the span stays empty; only edits that wait (while a
// request is in progress) keep what they replaced, and an insertion replaces nothing.
//
// Before any exchange the engine holds an empty text. Main thread only.
class AgreedText {
 public:
  // The view's text, `length` units in `storage` after `edits` edits of it, is agreed now.
  void agree(const void* storage, std::uint64_t edits, std::int64_t length);

  // Should-change allowed units [location, location + removed) of the view's text `before` to
  // become `inserted` units; the view's did-change says whether it happened as told.
  void editAllowed(std::int64_t location, std::int64_t removed, std::int64_t inserted,
                   const SplitText& before) {
    told_ = changedBy(location, removed, inserted, before);
  }
  void editRefused() { told_.reset(); }
  // The view's did-change: by the edit allowed last, when `told`, or else in a way nobody told
  // (what it replaced is then unknown).
  void viewChanged(bool told);
  // The bridge sets units [location, location + removed) of the view's text `before` to
  // `inserted` units.
  void viewWritten(std::int64_t location, std::int64_t removed, std::int64_t inserted,
                   const SplitText& before) {
    since_ = changedBy(location, removed, inserted, before);
  }

  // Whether `text`, the view's (`storage` after `edits` edits), is the agreed text; when it is,
  // it is agreed again at this edit count, so that the next question reads nothing.
  bool heldBy(const void* storage, std::uint64_t edits, const SplitText& text) {
    return unchangedSince(storage, edits) || heldAfterEdits(storage, edits, text);
  }
  // Whether `candidate` is the agreed text, given the view's text as in heldBy.
  bool is(std::u16string_view candidate, const void* storage, std::uint64_t edits,
          const SplitText& text) const;

 private:
  // How the view's text differs from the agreed one, and the agreed units the span replaced.
  struct Since {
    ChangeSpan span;
    std::u16string replaced;
    bool known = true;
  };
  Since changedBy(std::int64_t location, std::int64_t removed, std::int64_t inserted,
                  const SplitText& before) const;

  bool heldAfterEdits(const void* storage, std::uint64_t edits, const SplitText& text);

  bool unchangedSince(const void* storage, std::uint64_t edits) const {
    return exchanged_ && storage == storage_ && edits == edits_;
  }
  // Whether the view's changes since the agreement are known, for a view text of `length` units.
  bool changesKnown(const void* storage, std::int64_t length) const {
    return exchanged_ && since_.known && storage == storage_ && since_.span.length() == length;
  }

  bool exchanged_ = false;
  const void* storage_ = nullptr;
  std::uint64_t edits_ = 0;
  Since since_;
  std::optional<Since> told_;
};

}  // namespace nkb
