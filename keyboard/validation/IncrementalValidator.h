#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/validation/ValidationCodes.h"
#include "keyboard/validation/fast/ResumablePass.h"

class NKBCharacterValidator;

namespace nkb {

struct FilterScratch;

// Code units [start, end) of a text replaced by `replacement`.
struct TextEdit {
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::u16string_view replacement;
};

// What validation does to the text it was given: code units [start, end) of it become
// `replacement`. Nothing changes when the range is empty and so is the replacement; otherwise
// the change is the smallest such range (its first and last code units differ from the text's).
struct ValidationChange {
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::u16string_view replacement;

  bool changed() const { return start != end || !replacement.empty(); }
  // How many code units validation adds (negative: removes).
  std::int64_t growth() const {
    return static_cast<std::int64_t>(replacement.size()) - (end - start);
  }
};

// A text held in two pieces, the first followed by the second (a text kept with a gap).
struct SplitText {
  std::u16string_view first;
  std::u16string_view second;

  std::size_t size() const { return first.size() + second.size(); }
  // Units [from, to) as one view: in place when they lie in one piece, else copied to `scratch`.
  std::u16string_view view(std::size_t from, std::size_t to, std::u16string& scratch) const;
};

// Validation that re-judges only what an edit can change. It knows one text (the "known text":
// the result of its last validation) through checkpoints of its judgement every few hundred
// code units. After an edit of the known text, it resumes at the last checkpoint before the edit
// and stops at the first checkpoint past the edit where its judgement agrees again with the one
// it had there (same state, same output position as far as the rules can tell), so a keystroke
// costs a few hundred code units whatever the text's length. The result is always the one a whole
// pass (NKBTextValidator::validate over the whole text) gives.
//
// Memory: a few bytes per checkpoint (one per 256 code units, give or take half), the buffer of
// the last re-judged stretch, and for rule sets that count occurrences, the kept code units whose
// count still matters to a rule. Main thread only, like the relay that owns it.
class IncrementalValidator {
 public:
  IncrementalValidator();
  ~IncrementalValidator();
  IncrementalValidator(const IncrementalValidator&) = delete;
  IncrementalValidator& operator=(const IncrementalValidator&) = delete;

  // The field's rules, as NKBTextValidator takes them. Forgets the known text.
  void configure(ValidationMode validation, nkb_LineType lineType,
                 std::shared_ptr<const NKBCharacterValidator> ruleSet);

  // Validates all of `text`. The caller is expected to write the change back: afterwards the
  // known text is `text` with the change applied. The change's replacement is valid until the
  // next call. The caret and selection start are those NKBTextValidator::validate takes (a minus
  // sign is kept anywhere in the numeric modes while either is 0).
  ValidationChange validateAll(std::u16string_view text, std::int32_t caretPosition,
                               std::int32_t selectionStartPosition);

  // `text` is the known text with `edit` applied (the edit's range in the known text's code
  // units). Validates it, re-judging only what the edit can change, and returns what validation
  // changes in `text`; the known text becomes `text` with that change. When there is no known
  // text, or the edit does not fit it (its range outside the known text, or `text`'s length
  // not the known length with the edit applied), or the caret's effect on the rules differs from
  // the last validation's, validates all of `text` instead: the answer is the same, only slower.
  ValidationChange validateEdit(std::u16string_view text, const TextEdit& edit,
                                std::int32_t caretPosition, std::int32_t selectionStartPosition);
  // The same for a text in two pieces: only the units re-judged are read, and those of a stretch
  // that spans both pieces are copied, so the caller need not gather its text into one string.
  // The edit's replacement is read from `text` too.
  ValidationChange validateEdit(const SplitText& text, const TextEdit& edit,
                                std::int32_t caretPosition, std::int32_t selectionStartPosition);

  // The caller's text changed otherwise than by a validated edit (the engine's text, a
  // composition relayed unjudged): the next validateEdit validates all of its text.
  void forget();

  // Whether there is a known text, and its length.
  bool knowsText() const { return known_; }
  std::int32_t knownLength() const { return knownLength_; }

  // For tests and benchmarks: how many code units the last validation judged, and how many
  // checkpoints are kept.
  std::int64_t lastJudged() const { return lastJudged_; }
  std::size_t checkpointCount() const { return checkpoints_.size(); }

 private:
  // The pass's state before the known input's code unit at `at`.
  struct Checkpoint {
    std::int32_t at = 0;
    PassState state;
  };
  // Code units [from, oldEnd) of the last input became [from + the shift before, newEnd) of
  // the text being validated.
  struct Region {
    std::int32_t from = 0;
    std::int32_t oldEnd = 0;
    std::int32_t newEnd = 0;
  };
  // A stretch re-judged: its output (in output_) replaces [textFrom, textTo) of the text.
  struct Run {
    std::size_t outputBegin = 0;
    std::size_t outputLength = 0;
    std::int32_t textFrom = 0;
    std::int32_t textTo = 0;
  };
  ValidationChange validateAll(const SplitText& text, std::int32_t caretPosition,
                               std::int32_t selectionStartPosition);
  // The steps of revalidate, in order.
  struct Progress;
  struct Agreement {
    bool rejoined = false;
    std::int32_t at = 0;
    std::int64_t reusedInput = 0;
  };
  ValidationChange revalidate(const SplitText& text);
  bool rejudgeRegion(const SplitText& text, Progress& progress);
  Agreement runToAgreement(const SplitText& text, const Checkpoint& origin, PassState& state,
                           Progress& progress);
  std::size_t judgeStretch(const SplitText& text, std::int32_t from, std::int32_t to,
                           PassState& state, std::size_t written);
  void keepCheckpoints(std::size_t first, const Progress& progress);
  ValidationChange rememberChange(const SplitText& text);
  std::int64_t lastInputOf(std::int32_t kept) const;
  ValidationChange combinedChange(const SplitText& text);
  ValidationChange wholePass(const SplitText& text, std::int32_t caretPosition,
                             std::int32_t selectionStartPosition);
  ValidationChange trimmed(const SplitText& text, std::int32_t start, std::int32_t end,
                           std::u16string_view output);

  ValidationMode validation_ = NKB_VALIDATION_NONE;
  nkb_LineType lineType_ = NKB_LINE_TYPE_SINGLE_LINE;
  std::shared_ptr<const NKBCharacterValidator> ruleSet_;
  std::unique_ptr<ResumablePass> pass_;  // null: only whole passes (filterText)
  std::unique_ptr<FilterScratch> wholeScratch_;

  // The known text is the input of the last validation with the change it returned applied;
  // the checkpoints describe that input. The change is kept as its range in that input and its
  // replacement's length.
  bool known_ = false;
  std::int32_t knownLength_ = 0;
  bool minusAnywhere_ = false;
  std::int32_t changeStart_ = 0;
  std::int32_t changeEnd_ = 0;
  std::int32_t changeLength_ = 0;

  std::vector<Checkpoint> checkpoints_;
  // Reused from one validation to the next: the regions edited, the checkpoints of what is
  // re-judged, the runs and their output, and a change that spans two runs.
  std::vector<Region> regions_;
  std::vector<Checkpoint> rebuilt_;
  std::vector<Run> runs_;
  std::u16string output_;
  std::u16string joined_;
  // Units of a split text gathered for one stretch, and for comparing a run with its output.
  std::u16string stretch_;
  std::u16string compared_;
  std::int64_t lastJudged_ = 0;
};

}  // namespace nkb
