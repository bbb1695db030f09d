#include "keyboard/validation/fast/ResumablePass.h"

#include <algorithm>
#include <vector>

#include "keyboard/validation/NKBCharacterValidator.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "keyboard/validation/fast/CompiledRuleSet.h"
#include "keyboard/validation/fast/ModeRun.h"
#include "keyboard/validation/fast/OnePassModes.h"

namespace nkb {

bool ResumablePass::agree(const PassState& state, const PassState& known) {
  // The built-in modes ask of the output only their facts and whether it is empty.
  return state.facts == known.facts && (state.kept == 0) == (known.kept == 0);
}

namespace {

template <class Mode>
class BuiltInPass final : public ResumablePass {
 public:
  explicit BuiltInPass(Mode mode) : mode_(mode) {}

  char16_t* run(const char16_t* p, const char16_t* end, PassState& state, char16_t* out) override {
    mode_.setFacts(state.facts);
    char16_t* const kept = onepass::runMode(mode_, state.kept != 0, p, end, out);
    state.kept += static_cast<std::int32_t>(kept - out);
    state.facts = mode_.facts();
    return kept;
  }

 private:
  Mode mode_;
};

// Unknown modes keep nothing.
class DropAllPass final : public ResumablePass {
 public:
  char16_t* run(const char16_t*, const char16_t*, PassState&, char16_t* out) override {
    return out;
  }
};

class IpAddressPass final : public ResumablePass {
 public:
  char16_t* run(const char16_t* p, const char16_t* end, PassState& state, char16_t* out) override {
    onepass::IpAddressMode mode{state.detail, static_cast<std::int32_t>(state.facts)};
    char16_t* kept = out;
    for (; p != end && !mode.full(); ++p) {
      const onepass::Judged judged = mode(*p);
      *kept = static_cast<char16_t>(judged.result);
      kept += judged.keep;
    }
    state.kept += static_cast<std::int32_t>(kept - out);
    state.detail = mode.groupLength;
    state.facts = static_cast<std::uint32_t>(mode.fullStops);
    return kept;
  }

  bool agree(const PassState& state, const PassState& known) override {
    // Groups of three and more are alike: only a full stop ends them.
    return state.facts == known.facts && std::min(state.detail, 3) == std::min(known.detail, 3);
  }
};

// Custom rules through their rearranged form, a code unit at a time, each code unit's decision
// made once and reused while it stands (as CustomRulesPass does, without its fast loop).
//
// Occurrence counts are kept capped at the count from which they no longer change a result, so
// that two passes that kept different numbers of a code unit can still agree. Each step of a
// capped count is logged (the code unit counted); a state's `logged` is the length of the log
// so far, and the counts at a state are those of the log up to it.
class CustomRulesPass final : public ResumablePass {
 public:
  CustomRulesPass(const CompiledRuleSet& rules, bool dropLineBreaks)
      : rules_(rules),
        dropLineBreaks_(dropLineBreaks),
        settledPosition_(rules.settledPosition()),
        decisions_(0x10000) {
    if (rules.countsOccurrences()) {
      settledCounts_.resize(0x10000);
      rules.settledCounts(settledCounts_.data());
      counts_.resize(0x10000, 0);
      difference_.resize(0x10000, 0);
    }
  }

  void begin(const PassState& state) override {
    // Decisions stand while the position and counts only grow, which holds within one run.
    for (char16_t c : decided_) decisions_[c] = {};
    decided_.clear();
    if (counts_.empty()) return;
    for (char16_t c : touched_) counts_[c] = 0;
    touched_.clear();
    for (std::uint32_t i = 0; i < state.logged; ++i) count(log_[i]);
    fresh_.clear();
    freshCompared_ = 0;
    knownCompared_ = state.logged;
  }

  char16_t* run(const char16_t* p, const char16_t* end, PassState& state, char16_t* out) override {
    std::int32_t n = state.kept;
    std::int32_t last = state.detail - 1;
    const std::size_t loggedBefore = fresh_.size();
    char16_t* kept = out;
    for (; p != end; ++p) {
      const char16_t c = *p;
      if (dropLineBreaks_ && (c == u'\r' || c == u'\n')) continue;
      const std::int32_t occurrences = counts_.empty() ? 0 : counts_[c];
      Decision& decision = decisions_[c];
      if (n >= decision.positionLimit || occurrences >= decision.countLimit) {
        decide(c, n, occurrences, decision);
      }
      const char16_t result = last == c ? decision.afterSame : decision.afterOther;
      if (result == 0) continue;
      last = result;
      *kept++ = result;
      ++n;
      if (!counts_.empty() && counts_[result] < settledCounts_[result]) {
        count(result);
        fresh_.push_back(result);
      }
    }
    state.kept = n;
    state.detail = last + 1;
    state.logged += static_cast<std::uint32_t>(fresh_.size() - loggedBefore);
    return kept;
  }

  bool agree(const PassState& state, const PassState& known) override {
    if (state.detail != known.detail) return false;
    const bool positionAlike = state.kept == known.kept ||
                               (state.kept >= settledPosition_ && known.kept >= settledPosition_);
    if (!positionAlike) return false;
    if (counts_.empty()) return true;
    // The counts agree when this run logged the same code units as the known pass did from
    // where the run began to `known`.
    for (; freshCompared_ < fresh_.size(); ++freshCompared_) shift(fresh_[freshCompared_], 1);
    for (; knownCompared_ < known.logged; ++knownCompared_) shift(log_[knownCompared_], -1);
    return differing_ == 0;
  }

  void end(const PassState& from, const PassState* resumed, const PassState&) override {
    if (counts_.empty()) return;
    const auto first = log_.begin() + from.logged;
    const auto last = resumed ? log_.begin() + resumed->logged : log_.end();
    log_.insert(log_.erase(first, last), fresh_.begin(), fresh_.end());
    for (char16_t c : compared_) difference_[c] = 0;
    compared_.clear();
    differing_ = 0;
  }

 private:
  struct Decision {
    std::int32_t positionLimit = 0;  // 0: no decision
    std::int32_t countLimit = 0;
    char16_t afterSame = 0;
    char16_t afterOther = 0;
  };

  void decide(char16_t c, std::int32_t n, std::int32_t occurrences, Decision& decision) {
    if (decision.positionLimit == 0) decided_.push_back(c);
    const auto made = rules_.decide(c, n, occurrences);
    // A limit of 0 would read as no decision; positions and counts are never below 0.
    decision = {std::max(made.positionLimit, 1), made.countLimit, made.afterSame, made.afterOther};
  }

  void count(char16_t c) {
    if (counts_[c]++ == 0) touched_.push_back(c);
  }

  void shift(char16_t c, int by) {
    const int before = difference_[c];
    if (before == 0) compared_.push_back(c);
    difference_[c] = before + by;
    differing_ += (before + by != 0) - (before != 0);
  }

  const CompiledRuleSet& rules_;
  const bool dropLineBreaks_;
  const std::int32_t settledPosition_;
  std::vector<Decision> decisions_;
  std::vector<char16_t> decided_;
  std::vector<std::int32_t> settledCounts_;  // empty when no rule counts
  std::vector<std::int32_t> counts_;         // capped, at the current state
  std::vector<char16_t> touched_;            // the code units counted in counts_
  std::vector<char16_t> log_;                // the known pass's log
  std::vector<char16_t> fresh_;              // this run's log entries
  // Comparing this run's log with the known pass's: per code unit, the difference of the
  // counts, and how many code units differ.
  std::vector<int> difference_;
  std::vector<char16_t> compared_;
  std::size_t freshCompared_ = 0;
  std::uint32_t knownCompared_ = 0;
  std::int64_t differing_ = 0;
};

}  // namespace

std::unique_ptr<ResumablePass> makeResumablePass(ValidationMode validation, nkb_LineType lineType,
                                                 const NKBCharacterValidator* ruleSet,
                                                 bool minusAnywhere) {
  using namespace onepass;
  const bool dropLineBreaks = lineType != NKB_LINE_TYPE_MULTI_LINE_NEWLINE;
  if (!validation) return std::make_unique<DropAllPass>();  // an unknown mode
  switch (*validation) {
    case NKB_VALIDATION_NONE:
      break;
    case NKB_VALIDATION_CUSTOM:
      if (!ruleSet) break;
      if (const CompiledRuleSet* compiled = ruleSet->compiled()) {
        return std::make_unique<CustomRulesPass>(*compiled, dropLineBreaks);
      }
      return nullptr;
    case NKB_VALIDATION_INTEGER:
      return std::make_unique<BuiltInPass<NumericMode<Separator::None>>>(
          NumericMode<Separator::None>{minusAnywhere});
    case NKB_VALIDATION_DECIMAL:
      return std::make_unique<BuiltInPass<NumericMode<Separator::Either>>>(
          NumericMode<Separator::Either>{minusAnywhere});
    case NKB_VALIDATION_DECIMAL_POINT:
      return std::make_unique<BuiltInPass<NumericMode<Separator::FullStop>>>(
          NumericMode<Separator::FullStop>{minusAnywhere});
    case NKB_VALIDATION_ALPHANUMERIC:
      return std::make_unique<BuiltInPass<AlphanumericMode>>(AlphanumericMode{});
    case NKB_VALIDATION_NAME:
      return std::make_unique<BuiltInPass<NameMode>>(NameMode{});
    case NKB_VALIDATION_EMAIL_ADDRESS:
      return std::make_unique<BuiltInPass<EmailMode>>(EmailMode{});
    case NKB_VALIDATION_IP_ADDRESS:
      return std::make_unique<IpAddressPass>();
    case NKB_VALIDATION_SENTENCE:
      if (dropLineBreaks) {
        return std::make_unique<BuiltInPass<SentenceMode<true>>>(SentenceMode<true>{});
      }
      return std::make_unique<BuiltInPass<SentenceMode<false>>>(SentenceMode<false>{});
  }
  // None, and Custom without a rule set.
  if (dropLineBreaks) return std::make_unique<BuiltInPass<NoneMode<true>>>(NoneMode<true>{});
  return std::make_unique<BuiltInPass<NoneMode<false>>>(NoneMode<false>{});
}

}  // namespace nkb
