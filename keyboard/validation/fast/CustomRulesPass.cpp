#include "keyboard/validation/fast/CustomRulesPass.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "keyboard/validation/AcceptedText.h"
#include "keyboard/validation/NKBCharacterValidator.h"
#include "keyboard/validation/fast/BranchFreeSelect.h"
#include "keyboard/validation/fast/CompiledRuleSet.h"
#include "keyboard/validation/fast/SettledBlocks.h"
#include "keyboard/validation/fast/WideBlocks.h"

namespace nkb {

namespace {

using Decision = FilterScratch::Decision;

constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

inline bool isLineBreak(char16_t c) {
  return (c == u'\r') | (c == u'\n');
}

// Counts a kept unit (none for 0), noting the units counted for the first time.
inline void countKept(std::int32_t* counts, std::vector<char16_t>& counted, char16_t result) {
  const bool first = (counts[result] == 0) & (result != 0);
  counts[result] += result != 0;
  if (first) [[unlikely]]
    counted.push_back(result);
}

// Rule sets too large to rearrange: every code unit goes through the rules one by one.
template <bool kDropLineBreaks>
std::int32_t runRuleByRule(const NKBCharacterValidator& ruleSet,
                           std::span<const std::u16string_view> pieces, char16_t* out,
                           std::int32_t* counts, std::vector<char16_t>& counted) {
  std::int32_t n = 0;
  for (std::u16string_view piece : pieces) {
    for (char16_t c : piece) {
      if (kDropLineBreaks && isLineBreak(c)) continue;
      const char16_t result = ruleSet.apply(c, AcceptedText{out, n, n, counts});
      out[n] = result;
      n += result != 0;
      countKept(counts, counted, result);
    }
  }
  return n;
}

// Custom rules through their rearranged form. A code unit's decision is made once and stands
// until the position or the unit's count reaches a limit; the same-as-previous test is made each
// time, by choosing between the decision's two results.
//
// Most decisions settle: they no longer depend on counts, and what they keep needs no counting.
// Such a decision is also packed for the fast loop, which judges runs of settled code units with
// no counting and no limit checks, up to the smallest position limit among packed decisions.
template <bool kDropLineBreaks, bool kCountsOccurrences, bool kReadsPrevious>
class CompiledRulesPass {
 public:
  CompiledRulesPass(const CompiledRuleSet& rules, FilterScratch& scratch, char16_t* out,
                    std::size_t length, bool blocks, bool wide)
      : rules_(rules),
        counts_(scratch.occurrences.data()),
        counted_(scratch.counted),
        decisions_(scratch.decisions.data()),
        packed_(scratch.packed.data()),
        decided_(scratch.decided),
        out_(out),
        // Expiring packed decisions costs a walk over the decided units each time; past this
        // much in one pass, every unit goes the slow way, so that the pass stays linear.
        expiryBudget_(4 * length + 0x10000),
        blocks_(blocks),
        wide_(wide) {}

  std::int32_t run(std::span<const std::u16string_view> pieces) {
    for (std::u16string_view piece : pieces) {
      const char16_t* p = piece.data();
      const char16_t* const end = p + piece.size();
      while (p != end) {
        if (fastEnabled_) {
          if (n_ >= fastUntil_) expireFast();
          const char16_t* const stop = p + std::min<std::int64_t>(end - p, fastUntil_ - n_);
          p = runFast(p, stop);
          if (p == stop) continue;
        }
        judge(*p++);
      }
    }
    return n_;
  }

 private:
  static constexpr std::uint32_t kUnpacked = FilterScratch::kUnpacked;

  // Judges settled units until `stop` or the first unit that is not settled.
  const char16_t* runFast(const char16_t* p, const char16_t* const stop) {
#if defined(NKB_SHUFFLED_WRITES)
    // Blocks need the last unit kept to be a unit; before the first, units go one by one.
    if (blocks_ && (!kReadsPrevious || last_ >= 0)) {
      char16_t* out = out_ + n_;
      std::uint32_t last = static_cast<std::uint32_t>(last_);
#if defined(NKB_WIDE_BLOCKS)
      // Worth setting up only for a run that looks settled at both ends of its first block.
      if (wide_ && stop - p >= 32 && packed_[p[0]] != kUnpacked && packed_[p[31]] != kUnpacked) {
        const wide::Step step = wide::settled(kReadsPrevious, packed_, last, p, stop, out);
        p = step.p;
        out = step.out;
        last = step.facts;
      }
#endif
      p = judgeSettledBlocks<kReadsPrevious>(p, stop, packed_, ascii_, last, out);
      n_ = static_cast<std::int32_t>(out - out_);
      last_ = static_cast<std::int32_t>(last);
    }
#endif
    const std::uint32_t* const packedResults = packed_;
    char16_t* const begin = out_ + n_;
    char16_t* out = begin;
    std::uint32_t last = static_cast<std::uint32_t>(last_);
    for (; p != stop; ++p) {
      const char16_t c = *p;
      const std::uint32_t packed = packedResults[c];
      if (packed == kUnpacked) break;
      const std::uint32_t afterOther = packed & 0xFFFF;
      std::uint32_t result = afterOther;
      if constexpr (kReadsPrevious) {
        result = selectIfEqual(last, c, packed >> 16, afterOther);
        // A settled unit that is kept when it does not repeat is the last unit kept afterwards
        // either way; one that is then dropped leaves the last unit as it was.
        last = selectIfNonZero(afterOther, last);
      }
      *out = static_cast<char16_t>(result);
      out += result != 0;
    }
    n_ += static_cast<std::int32_t>(out - begin);
    last_ = static_cast<std::int32_t>(last);
    return p;
  }

  // Sets c's packed results, and their ASCII bits with them.
  void pack(char16_t c, std::uint32_t packed) {
    packed_[c] = packed;
#if defined(NKB_SHUFFLED_WRITES)
    if (c < 128) ascii_.update(c, packed);
#endif
  }

  void judge(char16_t c) {
    if (kDropLineBreaks && isLineBreak(c)) return;
    const std::int32_t count = kCountsOccurrences ? counts_[c] : 0;
    Decision& decision = decisions_[c];
    // A reset entry has a position limit of 0, so it always reads as no decision.
    if ((n_ >= decision.positionLimit) | (kCountsOccurrences && count >= decision.countLimit))
        [[unlikely]] {
      decide(c, count, decision);
    }
    char16_t result = decision.afterOther;
    if constexpr (kReadsPrevious) {
      const bool same = last_ == c;
      result = same ? decision.afterSame : decision.afterOther;
      if (result != 0) last_ = result;
    }
    if constexpr (kCountsOccurrences) countKept(counts_, counted_, result);
    out_[n_] = result;
    n_ += result != 0;
  }

  void decide(char16_t c, std::int32_t count, Decision& decision) {
    if (decision.positionLimit == 0) decided_.push_back(c);
    const auto made = rules_.decide(c, n_, count);
    // A limit of 0 would read as no decision; positions and counts are never below 0.
    decision.positionLimit = std::max(made.positionLimit, 1);
    decision.countLimit = made.countLimit;
    decision.afterSame = made.afterSame;
    decision.afterOther = made.afterOther;
    pack(c, kUnpacked);
    if (fastEnabled_ && settles(c, decision)) {
      pack(c, std::uint32_t{decision.afterOther} | std::uint32_t{decision.afterSame} << 16);
      fastUntil_ = std::min(fastUntil_, decision.positionLimit);
    }
  }

  // Whether the fast loop may judge c by this decision until the position limit.
  bool settles(char16_t c, const Decision& decision) const {
    if (decision.countLimit != kNever) return false;
    const char16_t afterOther = decision.afterOther;
    const char16_t afterSame = decision.afterSame;
    if constexpr (kReadsPrevious) {
      // The fast loop carries the last unit kept as "afterOther if kept, else unchanged", which
      // holds when a repeat is judged like the first (or dropped, after a kept c), or when a unit
      // dropped after another is dropped or kept as it is after itself.
      const bool kept =
          afterOther != 0 && (afterSame == afterOther || (afterSame == 0 && afterOther == c));
      const bool dropped = afterOther == 0 && (afterSame == 0 || afterSame == c);
      if (!kept && !dropped) return false;
    }
    if constexpr (kCountsOccurrences) {
      // Keeping a unit whose count still matters must be counted, which the fast loop does not.
      const auto counted = [this](char16_t unit) {
        return unit == 0 || counts_[unit] >= rules_.settledCount(unit);
      };
      if (!counted(afterOther) || !counted(afterSame)) return false;
    }
    return true;
  }

  // The position has reached a packed decision's limit: unpack those that no longer stand.
  void expireFast() {
    expiryWork_ += decided_.size();
    if (expiryWork_ > expiryBudget_) {
      fastEnabled_ = false;
      return;
    }
    fastUntil_ = kNever;
    for (char16_t c : decided_) {
      if (packed_[c] == kUnpacked) continue;
      const std::int32_t positionLimit = decisions_[c].positionLimit;
      if (positionLimit <= n_) {
        pack(c, kUnpacked);
      } else {
        fastUntil_ = std::min(fastUntil_, positionLimit);
      }
    }
  }

  const CompiledRuleSet& rules_;
  std::int32_t* const counts_;
  std::vector<char16_t>& counted_;
  Decision* const decisions_;
  std::uint32_t* const packed_;
  std::vector<char16_t>& decided_;
  char16_t* const out_;
  const std::size_t expiryBudget_;
  [[maybe_unused]] const bool blocks_;
  [[maybe_unused]] const bool wide_;  // wide blocks before the sixteen-unit ones
  std::size_t expiryWork_ = 0;
#if defined(NKB_SHUFFLED_WRITES)
  AsciiResults ascii_;  // follows packed_, all clear at the start as packed_ is
#endif
  std::int32_t n_ = 0;
  std::int32_t last_ = -1;  // the last code unit kept; -1 before the first
  std::int32_t fastUntil_ = kNever;
  bool fastEnabled_ = true;
};

template <bool kDropLineBreaks, bool kCountsOccurrences, bool kReadsPrevious>
std::int32_t runCompiled(const CompiledRuleSet& rules, std::span<const std::u16string_view> pieces,
                         char16_t* out, FilterScratch& scratch, std::size_t length, bool blocks,
                         bool wide) {
  return CompiledRulesPass<kDropLineBreaks, kCountsOccurrences, kReadsPrevious>(
             rules, scratch, out, length, blocks, wide)
      .run(pieces);
}

template <bool kDropLineBreaks>
std::int32_t runCompiled(const CompiledRuleSet& rules, std::span<const std::u16string_view> pieces,
                         char16_t* out, FilterScratch& scratch, bool blocks, bool wide) {
  scratch.decisions.resize(0x10000);
  scratch.packed.resize(0x10000, FilterScratch::kUnpacked);
  // Room for every code unit, so that recording one never allocates (nor throws) mid-pass and
  // every decision made is reset below.
  scratch.decided.reserve(0x10000);
  std::size_t length = 0;
  for (std::u16string_view piece : pieces) length += piece.size();
  std::int32_t n = 0;
  if (rules.countsOccurrences()) {
    n = rules.readsPrevious() ? runCompiled<kDropLineBreaks, true, true>(
                                    rules, pieces, out, scratch, length, blocks, wide)
                              : runCompiled<kDropLineBreaks, true, false>(
                                    rules, pieces, out, scratch, length, blocks, wide);
  } else {
    n = rules.readsPrevious() ? runCompiled<kDropLineBreaks, false, true>(
                                    rules, pieces, out, scratch, length, blocks, wide)
                              : runCompiled<kDropLineBreaks, false, false>(
                                    rules, pieces, out, scratch, length, blocks, wide);
  }
  for (char16_t c : scratch.decided) {
    scratch.decisions[c] = {};
    scratch.packed[c] = FilterScratch::kUnpacked;
  }
  scratch.decided.clear();
  return n;
}

}  // namespace

std::int32_t runCustomRules(const NKBCharacterValidator& ruleSet, bool dropLineBreaks,
                            std::span<const std::u16string_view> pieces, char16_t* out,
                            FilterScratch& scratch, BlockWrites writes) {
  scratch.occurrences.resize(0x10000, 0);
  // Room for every code unit, so that noting one never allocates (nor throws) mid-pass.
  scratch.counted.reserve(0x10000);
  std::int32_t n = 0;
  if (const CompiledRuleSet* compiled = ruleSet.compiled()) {
    const bool blocks = writes != BlockWrites::Portable && onepass::shuffledWritesAvailable();
    const bool wideBlocks = blocks && writes == BlockWrites::Fastest && wide::wideBlocksAvailable();
    n = dropLineBreaks ? runCompiled<true>(*compiled, pieces, out, scratch, blocks, wideBlocks)
                       : runCompiled<false>(*compiled, pieces, out, scratch, blocks, wideBlocks);
  } else {
    std::int32_t* counts = scratch.occurrences.data();
    n = dropLineBreaks ? runRuleByRule<true>(ruleSet, pieces, out, counts, scratch.counted)
                       : runRuleByRule<false>(ruleSet, pieces, out, counts, scratch.counted);
  }
  // Back to all zeros, touching only what this pass counted.
  for (char16_t c : scratch.counted) scratch.occurrences[c] = 0;
  scratch.counted.clear();
  return n;
}

}  // namespace nkb
