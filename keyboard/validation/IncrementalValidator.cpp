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

// Re-judges `text`, the last input with each region's code units replaced, from the last
// checkpoint at or before each region until a checkpoint past it where the judgement agrees with
// the last pass's, or to the end. A run that reaches the next region before agreeing takes it in.
ValidationChange IncrementalValidator::revalidate(const SplitText& text) {
  const auto length = static_cast<std::int32_t>(text.size());
  const std::int32_t lastGrowth = changeLength_ - (changeEnd_ - changeStart_);
  // Where the last pass's output from `kept` on lies in the last input: the known text is that
  // output, and it is the last input with the last change applied. Inside the change's
  // replacement it lies nowhere in the input (-1).
  const auto inputOf = [&](std::int32_t kept) -> std::int64_t {
    if (kept < changeStart_) return kept;
    if (kept >= changeStart_ + changeLength_) return std::int64_t{kept} - lastGrowth;
    return -1;
  };

  // The last pass's checkpoints placed in `text`: moved by the edits before them, their output
  // and log positions by what the runs before them kept and logged more.
  std::int32_t shift = 0;
  std::int32_t keptShift = 0;
  std::int64_t loggedShift = 0;
  const auto placed = [&](const Checkpoint& checkpoint) {
    Checkpoint moved = checkpoint;
    moved.at += shift;
    moved.state.kept += keptShift;
    moved.state.logged = static_cast<std::uint32_t>(moved.state.logged + loggedShift);
    return moved;
  };

  rebuilt_.clear();
  runs_.clear();
  std::size_t written = 0;
  std::int32_t outputAhead = 0;  // before the run: output position minus position in `text`
  std::int64_t judged = 0;
  const std::size_t first = static_cast<std::size_t>(
      std::partition_point(checkpoints_.begin(), checkpoints_.end(),
                           [this](const Checkpoint& c) { return c.at <= regions_[0].from; }) -
      checkpoints_.begin());
  std::size_t old = first;  // the next of the last pass's checkpoints
  rebuilt_.push_back(checkpoints_[first - 1]);
  for (std::size_t region = 0; region < regions_.size();) {
    // The run starts at the last checkpoint at or before the region.
    for (; old < checkpoints_.size() && checkpoints_[old].at <= regions_[region].from; ++old) {
      rebuilt_.push_back(placed(checkpoints_[old]));
    }
    const Checkpoint origin = rebuilt_.back();
    PassState state = origin.state;
    pass_->begin(state);
    std::int32_t at = origin.at;
    std::int32_t lastLaid = origin.at;
    const std::size_t outputBegin = written;
    const std::int32_t textFrom = origin.state.kept - outputAhead;
    const PassState* rejoined = nullptr;
    std::int64_t reusedInput = 0;
    for (;;) {
      // Past the region (and any next one reached before agreeing), only checkpoints of the
      // last pass after it may agree.
      for (; old < checkpoints_.size() && checkpoints_[old].at < regions_[region].oldEnd; ++old) {
      }
      shift = regions_[region].newEnd - regions_[region].oldEnd;
      if (region + 1 < regions_.size() && old < checkpoints_.size() &&
          checkpoints_[old].at > regions_[region + 1].from) {
        ++region;
        continue;
      }
      const bool candidate = old < checkpoints_.size();
      const std::int32_t target = candidate ? checkpoints_[old].at + shift : length;
      // New checkpoints where the run is far from the next one.
      const bool lay = std::int64_t{lastLaid} + kSpacing + kSpacing / 2 <= target;
      const std::int32_t stop = lay ? lastLaid + kSpacing : target;
      const auto stretch = static_cast<std::size_t>(stop - at);
      if (output_.size() < written + stretch + kSlack) {
        output_.resize(std::max(output_.size() * 2, written + stretch + kSlack));
      }
      char16_t* const out = output_.data() + written;
      const std::u16string_view units =
          text.view(static_cast<std::size_t>(at), static_cast<std::size_t>(stop), stretch_);
      char16_t* const kept = pass_->run(units.data(), units.data() + units.size(), state, out);
      written += static_cast<std::size_t>(kept - out);
      judged += stop - at;
      at = stop;
      if (!lay) {
        if (!candidate) break;  // the end of the text
        const Checkpoint known = placed(checkpoints_[old]);
        // Agreeing here is of use only if the last pass's output from here on is input that no
        // region replaced: past the region, and not past this checkpoint (then it ends before
        // the next region, as a unit is kept at most once). Rules whose results they drop when
        // judged again keep the output behind the checkpoint, while still reading as the input.
        reusedInput = inputOf(checkpoints_[old].state.kept);
        if (reusedInput >= regions_[region].oldEnd && reusedInput <= checkpoints_[old].at &&
            pass_->agree(state, known.state)) {
          pass_->end(origin.state, &known.state, state);
          rejoined = &checkpoints_[old].state;
          break;
        }
        ++old;
      }
      rebuilt_.push_back({at, state});
      lastLaid = at;
    }
    if (!rejoined) {
      pass_->end(origin.state, nullptr, state);
      runs_.push_back({outputBegin, written - outputBegin, textFrom, length});
      break;
    }
    // From here the output is the last pass's, which is the last input from `reusedInput` on,
    // and so `text`, moved by the edits before.
    const auto reusedFrom = static_cast<std::int32_t>(reusedInput + shift);
    runs_.push_back({outputBegin, written - outputBegin, textFrom, reusedFrom});
    outputAhead = state.kept - reusedFrom;
    keptShift = state.kept - rejoined->kept;
    loggedShift = static_cast<std::int64_t>(state.logged) - rejoined->logged;
    rebuilt_.push_back({at, state});
    ++old;
    ++region;
  }
  lastJudged_ = judged;

  // The checkpoints: those before the first run, the rebuilt ones (at least half the spacing
  // apart, so that there are never more than two per spacing however the text was edited), then
  // the rest of the last pass's, placed.
  for (std::size_t i = old; i < checkpoints_.size(); ++i) checkpoints_[i] = placed(checkpoints_[i]);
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

  const ValidationChange change = combinedChange(text);
  known_ = true;
  knownLength_ = static_cast<std::int32_t>(length + change.growth());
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
