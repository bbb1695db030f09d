#include "keyboard/validation/IncrementalValidator.h"

#include <algorithm>
#include <array>
#include <limits>

#include "keyboard/validation/NKBTextValidator.h"
#include "keyboard/validation/fast/CompiledRuleSet.h"
#include "keyboard/validation/fast/WholeTextFilter.h"

namespace nkb {

namespace {

// Checkpoints are laid this many code units apart, and never closer than half of it.
constexpr std::int32_t kSpacing = 256;
// Room past a stretch's output for the block-wise writes' leftovers.
constexpr std::size_t kSlack = 16;
// Longer texts have only whole passes: their positions would reach where the rules' position
// bounds are taken as never reached.
constexpr auto kLongest = static_cast<std::size_t>(CompiledRuleSet::kReachablePositions);

bool isNumeric(ValidationMode validation) {
  switch (validation.value_or(NKB_VALIDATION_NONE)) {
    case NKB_VALIDATION_INTEGER:
    case NKB_VALIDATION_DECIMAL:
    case NKB_VALIDATION_DECIMAL_POINT:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::u16string_view SplitText::view(std::size_t from, std::size_t to,
                                    std::u16string& scratch) const {
  const std::size_t split = first.size();
  if (to <= split) return first.substr(from, to - from);
  if (from >= split) return second.substr(from - split, to - from);
  scratch.assign(first.substr(from));
  scratch.append(second.substr(0, to - split));
  return scratch;
}

IncrementalValidator::IncrementalValidator() = default;
IncrementalValidator::~IncrementalValidator() = default;

void IncrementalValidator::configure(ValidationMode validation, nkb_LineType lineType,
                                     std::shared_ptr<const NKBCharacterValidator> ruleSet) {
  validation_ = validation;
  lineType_ = lineType;
  ruleSet_ = std::move(ruleSet);
  pass_.reset();
  forget();
}

void IncrementalValidator::forget() {
  known_ = false;
  knownLength_ = 0;
  checkpoints_.clear();
}

ValidationChange IncrementalValidator::validateAll(std::u16string_view text,
                                                   std::int32_t caretPosition,
                                                   std::int32_t selectionStartPosition) {
  return validateAll(SplitText{text, {}}, caretPosition, selectionStartPosition);
}

ValidationChange IncrementalValidator::validateAll(const SplitText& text,
                                                   std::int32_t caretPosition,
                                                   std::int32_t selectionStartPosition) {
  forget();
  const bool minusAnywhere = caretPosition == 0 || selectionStartPosition == 0;
  if (text.size() >= kLongest) {
    return wholePass(text, caretPosition, selectionStartPosition);
  }
  if (!pass_ || (isNumeric(validation_) && minusAnywhere != minusAnywhere_)) {
    pass_ = makeResumablePass(validation_, lineType_, ruleSet_.get(), minusAnywhere);
    minusAnywhere_ = minusAnywhere;
  }
  if (!pass_) return wholePass(text, caretPosition, selectionStartPosition);
  checkpoints_.assign(1, Checkpoint{});
  changeStart_ = changeEnd_ = changeLength_ = 0;
  regions_.assign(1, Region{0, 0, 0});
  return revalidate(text);
}

ValidationChange IncrementalValidator::validateEdit(std::u16string_view text, const TextEdit& edit,
                                                    std::int32_t caretPosition,
                                                    std::int32_t selectionStartPosition) {
  return validateEdit(SplitText{text, {}}, edit, caretPosition, selectionStartPosition);
}

ValidationChange IncrementalValidator::validateEdit(const SplitText& text, const TextEdit& edit,
                                                    std::int32_t caretPosition,
                                                    std::int32_t selectionStartPosition) {
  const bool minusAnywhere = caretPosition == 0 || selectionStartPosition == 0;
  const std::int64_t removed = std::int64_t{edit.end} - edit.start;
  const auto inserted = static_cast<std::int64_t>(edit.replacement.size());
  const bool fits = known_ && edit.start >= 0 && removed >= 0 && edit.end <= knownLength_ &&
                    static_cast<std::int64_t>(text.size()) == knownLength_ - removed + inserted &&
                    text.size() < kLongest;
  if (!fits || (isNumeric(validation_) && minusAnywhere != minusAnywhere_)) {
    return validateAll(text, caretPosition, selectionStartPosition);
  }
  // The checkpoints describe the last input; the known text is that input with the last change
  // applied, and `text` the known text with this edit applied. As edits of the last input, both
  // the last change and this edit are re-judged: as one stretch where they touch, else as two.
  const auto inputGrowth = static_cast<std::int32_t>(inserted - removed);
  const std::int32_t changeGrowth = changeLength_ - (changeEnd_ - changeStart_);
  const bool changed = changeStart_ != changeEnd_ || changeLength_ != 0;
  const std::int32_t changeEndInKnown = changeStart_ + changeLength_;
  regions_.clear();
  if (!changed) {
    regions_.push_back({edit.start, edit.end, edit.start + static_cast<std::int32_t>(inserted)});
  } else if (edit.end < changeStart_) {
    regions_.push_back({edit.start, edit.end, edit.start + static_cast<std::int32_t>(inserted)});
    regions_.push_back({changeStart_, changeEnd_, changeEndInKnown + inputGrowth});
  } else if (edit.start > changeEndInKnown) {
    regions_.push_back({changeStart_, changeEnd_, changeEndInKnown});
    regions_.push_back({edit.start - changeGrowth, edit.end - changeGrowth,
                        edit.start + static_cast<std::int32_t>(inserted)});
  } else {
    const std::int32_t from = std::min(edit.start, changeStart_);
    const std::int32_t knownEnd = std::max(edit.end, changeEndInKnown);
    regions_.push_back({from, knownEnd - changeGrowth, knownEnd + inputGrowth});
  }
  return revalidate(text);
}

ValidationChange IncrementalValidator::wholePass(const SplitText& whole, std::int32_t caretPosition,
                                                 std::int32_t selectionStartPosition) {
  // Rule sets too large to rearrange, and texts too long for positions: no checkpoints.
  forget();
  if (!wholeScratch_) wholeScratch_ = std::make_unique<FilterScratch>();
  constexpr std::size_t kMost = std::numeric_limits<std::int32_t>::max();
  const std::u16string_view first = whole.first.substr(0, kMost);
  const SplitText text{first, whole.second.substr(0, kMost - first.size())};
  const std::array<std::u16string_view, 2> pieces{text.first, text.second};
  output_.resize(text.size());
  const FilterSettings settings{validation_, lineType_, ruleSet_.get(), caretPosition,
                                selectionStartPosition};
  const std::int32_t kept = filterText(settings, pieces, output_.data(), *wholeScratch_);
  lastJudged_ = static_cast<std::int64_t>(text.size());
  return trimmed(text, 0, static_cast<std::int32_t>(text.size()),
                 std::u16string_view(output_).substr(0, static_cast<std::size_t>(kept)));
}

// The smallest change that turns text[start, end) into `output`.
ValidationChange IncrementalValidator::trimmed(const SplitText& text, std::int32_t start,
                                               std::int32_t end, std::u16string_view output) {
  std::u16string_view before =
      text.view(static_cast<std::size_t>(start), static_cast<std::size_t>(end), compared_);
  const auto common = std::mismatch(before.begin(), before.end(), output.begin(), output.end());
  const auto prefix = common.first - before.begin();
  before.remove_prefix(static_cast<std::size_t>(prefix));
  output.remove_prefix(static_cast<std::size_t>(prefix));
  const auto tail = std::mismatch(before.rbegin(), before.rend(), output.rbegin(), output.rend());
  const auto suffix = tail.first - before.rbegin();
  output.remove_suffix(static_cast<std::size_t>(suffix));
  return {static_cast<std::int32_t>(start + prefix), static_cast<std::int32_t>(end - suffix),
          output};
}

// revalidate's steps below are defined inline: a keystroke runs each of them once or twice, and
// calls would cost a fair share of the few hundred units it judges.

// How far a revalidation has come: the next of the last pass's checkpoints and the region being
// re-judged, how the edits and runs so far move the last pass's checkpoints, and the output.
struct IncrementalValidator::Progress {
  std::size_t old = 0;
  std::size_t region = 0;
  // The last pass's checkpoints placed in `text`: moved by the edits before them, their output
  // and log positions by what the runs before them kept and logged more.
  std::int32_t shift = 0;
  std::int32_t keptShift = 0;
  std::int64_t loggedShift = 0;
  std::size_t written = 0;       // units of output_ written
  std::int32_t outputAhead = 0;  // before the run: output position minus position in `text`
  std::int64_t judged = 0;

  Checkpoint placed(const Checkpoint& checkpoint) const {
    Checkpoint moved = checkpoint;
    moved.at += shift;
    moved.state.kept += keptShift;
    moved.state.logged = static_cast<std::uint32_t>(moved.state.logged + loggedShift);
    return moved;
  }
};

// Re-judges `text`, the last input with each region's code units replaced, from the last
// checkpoint at or before each region until a checkpoint past it where the judgement agrees with
// the last pass's, or to the end. A run that reaches the next region before agreeing takes it in.
ValidationChange IncrementalValidator::revalidate(const SplitText& text) {
  const std::size_t first = static_cast<std::size_t>(
      std::partition_point(checkpoints_.begin(), checkpoints_.end(),
                           [this](const Checkpoint& c) { return c.at <= regions_[0].from; }) -
      checkpoints_.begin());
  Progress progress;
  progress.old = first;
  rebuilt_.clear();
  runs_.clear();
  rebuilt_.push_back(checkpoints_[first - 1]);
  while (progress.region < regions_.size() && rejudgeRegion(text, progress)) {
  }
  lastJudged_ = progress.judged;
  keepCheckpoints(first, progress);
  return rememberChange(text);
}

// Where the last pass's output from `kept` on lies in the last input: the known text is that
// output, and it is the last input with the last change applied. Inside the change's
// replacement it lies nowhere in the input (-1).
inline std::int64_t IncrementalValidator::lastInputOf(std::int32_t kept) const {
  if (kept < changeStart_) return kept;
  const std::int32_t lastGrowth = changeLength_ - (changeEnd_ - changeStart_);
  if (kept >= changeStart_ + changeLength_) return std::int64_t{kept} - lastGrowth;
  return -1;
}

// One run: from the last checkpoint at or before the current region until the judgement agrees
// with the last pass's (true, and the progress moves to the next region) or to the end of the
// text (false).
inline bool IncrementalValidator::rejudgeRegion(const SplitText& text, Progress& progress) {
  for (; progress.old < checkpoints_.size() &&
         checkpoints_[progress.old].at <= regions_[progress.region].from;
       ++progress.old) {
    rebuilt_.push_back(progress.placed(checkpoints_[progress.old]));
  }
  const Checkpoint origin = rebuilt_.back();
  PassState state = origin.state;
  pass_->begin(state);
  const std::size_t outputBegin = progress.written;
  const std::int32_t textFrom = origin.state.kept - progress.outputAhead;
  const Agreement agreement = runToAgreement(text, origin, state, progress);
  if (!agreement.rejoined) {
    pass_->end(origin.state, nullptr, state);
    runs_.push_back({outputBegin, progress.written - outputBegin, textFrom,
                     static_cast<std::int32_t>(text.size())});
    return false;
  }
  // From here the output is the last pass's, which is the last input from `reusedInput` on,
  // and so `text`, moved by the edits before.
  const PassState& rejoined = checkpoints_[progress.old].state;
  const auto reusedFrom = static_cast<std::int32_t>(agreement.reusedInput + progress.shift);
  runs_.push_back({outputBegin, progress.written - outputBegin, textFrom, reusedFrom});
  progress.outputAhead = state.kept - reusedFrom;
  progress.keptShift = state.kept - rejoined.kept;
  progress.loggedShift = static_cast<std::int64_t>(state.logged) - rejoined.logged;
  rebuilt_.push_back({agreement.at, state});
  ++progress.old;
  ++progress.region;
  return true;
}

// Judges stretch after stretch from `origin`, laying new checkpoints where the run is far from
// the next of the last pass's, until the state at one of those agrees with the last pass's there.
inline IncrementalValidator::Agreement IncrementalValidator::runToAgreement(
    const SplitText& text, const Checkpoint& origin, PassState& state, Progress& progress) {
  const auto length = static_cast<std::int32_t>(text.size());
  // Worked on as a copy, handed back on return: the pass's calls cannot reach it.
  Progress here = progress;
  std::size_t& old = here.old;
  std::size_t& region = here.region;
  std::int32_t at = origin.at;
  std::int32_t lastLaid = origin.at;
  for (;;) {
    // Past the region (and any next one reached before agreeing), only checkpoints of the
    // last pass after it may agree.
    for (; old < checkpoints_.size() && checkpoints_[old].at < regions_[region].oldEnd; ++old) {
    }
    here.shift = regions_[region].newEnd - regions_[region].oldEnd;
    if (region + 1 < regions_.size() && old < checkpoints_.size() &&
        checkpoints_[old].at > regions_[region + 1].from) {
      ++region;
      continue;
    }
    const bool candidate = old < checkpoints_.size();
    const std::int32_t target = candidate ? checkpoints_[old].at + here.shift : length;
    // New checkpoints where the run is far from the next one.
    const bool lay = std::int64_t{lastLaid} + kSpacing + kSpacing / 2 <= target;
    const std::int32_t stop = lay ? lastLaid + kSpacing : target;
    here.written += judgeStretch(text, at, stop, state, here.written);
    here.judged += stop - at;
    at = stop;
    if (!lay) {
      if (!candidate) {  // the end of the text
        progress = here;
        return {false, at, 0};
      }
      const Checkpoint known = here.placed(checkpoints_[old]);
      // Agreeing here is of use only if the last pass's output from here on is input that no
      // region replaced: past the region, and not past this checkpoint (then it ends before
      // the next region, as a unit is kept at most once). Rules whose results they drop when
      // judged again keep the output behind the checkpoint, while still reading as the input.
      const std::int64_t reusedInput = lastInputOf(checkpoints_[old].state.kept);
      if (reusedInput >= regions_[region].oldEnd && reusedInput <= checkpoints_[old].at &&
          pass_->agree(state, known.state)) {
        pass_->end(origin.state, &known.state, state);
        progress = here;
        return {true, at, reusedInput};
      }
      ++old;
    }
    rebuilt_.push_back({at, state});
    lastLaid = at;
  }
}

// Runs the pass over text[from, to), writing what it keeps to output_ from `written` on; returns
// how many units it kept.
inline std::size_t IncrementalValidator::judgeStretch(const SplitText& text, std::int32_t from,
                                                      std::int32_t to, PassState& state,
                                                      std::size_t written) {
  const auto stretch = static_cast<std::size_t>(to - from);
  if (output_.size() < written + stretch + kSlack) {
    output_.resize(std::max(output_.size() * 2, written + stretch + kSlack));
  }
  char16_t* const out = output_.data() + written;
  const std::u16string_view units =
      text.view(static_cast<std::size_t>(from), static_cast<std::size_t>(to), stretch_);
  char16_t* const kept = pass_->run(units.data(), units.data() + units.size(), state, out);
  return static_cast<std::size_t>(kept - out);
}

// The checkpoints: those before the first run, the rebuilt ones (at least half the spacing
// apart, so that there are never more than two per spacing however the text was edited), then
// the rest of the last pass's, placed.
inline void IncrementalValidator::keepCheckpoints(std::size_t first, const Progress& progress) {
  const std::size_t old = progress.old;
  for (std::size_t i = old; i < checkpoints_.size(); ++i) {
    checkpoints_[i] = progress.placed(checkpoints_[i]);
  }
  const std::int32_t following =
      old < checkpoints_.size() ? checkpoints_[old].at : std::numeric_limits<std::int32_t>::max();
  std::size_t kept = 1;
  for (std::size_t i = 1; i < rebuilt_.size(); ++i) {
    const std::int32_t at = rebuilt_[i].at;
    if (at - rebuilt_[kept - 1].at >= kSpacing / 2 &&
        std::int64_t{following} - at >= kSpacing / 2) {
      rebuilt_[kept++] = rebuilt_[i];
    }
  }
  rebuilt_.resize(kept);
  // rebuilt_ starts with the checkpoint before the first run, which stays where it is.
  const auto replaced = checkpoints_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto gone = static_cast<std::ptrdiff_t>(old - first);
  if (static_cast<std::ptrdiff_t>(kept) - 1 == gone) {
    std::copy(rebuilt_.begin() + 1, rebuilt_.end(), replaced);
  } else {
    checkpoints_.insert(checkpoints_.erase(replaced, replaced + gone), rebuilt_.begin() + 1,
                        rebuilt_.end());
  }
}

// The change that the runs make in `text`; the known text becomes `text` with it applied.
inline ValidationChange IncrementalValidator::rememberChange(const SplitText& text) {
  const ValidationChange change = combinedChange(text);
  known_ = true;
  knownLength_ =
      static_cast<std::int32_t>(static_cast<std::int64_t>(text.size()) + change.growth());
  changeStart_ = change.start;
  changeEnd_ = change.end;
  changeLength_ = static_cast<std::int32_t>(change.replacement.size());
  return change;
}

// What the runs change in `text`: each run's output replaces a stretch of it. Where two runs
// change something, the change spans both, with the text between them.
ValidationChange IncrementalValidator::combinedChange(const SplitText& text) {
  const std::u16string_view output(output_);
  std::vector<ValidationChange> changes;
  for (const Run& run : runs_) {
    const ValidationChange change =
        trimmed(text, run.textFrom, run.textTo, output.substr(run.outputBegin, run.outputLength));
    if (change.changed()) changes.push_back(change);
  }
  if (changes.empty()) return {};
  if (changes.size() == 1) return changes.front();
  joined_.clear();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (i > 0) {
      joined_.append(text.view(static_cast<std::size_t>(changes[i - 1].end),
                               static_cast<std::size_t>(changes[i].start), compared_));
    }
    joined_.append(changes[i].replacement);
  }
  return {changes.front().start, changes.back().end, joined_};
}

}  // namespace nkb
