#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

class NKBCharacterRule;

namespace nkb {

// A rule set rearranged for whole-text validation, where the text is the output accepted so far
// and the position is its length. Character conditions depend on the code unit alone, so they are
// settled ahead of time: each code unit maps to the ordered list of rules whose character
// conditions it meets (code units with the same list share it, found by the range they are in),
// each reduced to what still depends on the text (a position range, an occurrence range, the
// same-as-previous test).
class CompiledRuleSet {
 public:
  // What a rule still asks once its character conditions held.
  struct PendingRule {
    std::int32_t positionMin = 0;
    std::int32_t positionMax = std::numeric_limits<std::int32_t>::max();
    std::int32_t occurrencesMin = 0;
    std::int32_t occurrencesMax = std::numeric_limits<std::int32_t>::max();
    bool countsOccurrences = false;
    bool sameAsPrevious = false;
    std::int32_t action = 0;
    std::int32_t actionValue = 0;
  };

  // The rule set of `rules`, tried first to last, and the action for a code unit that none
  // matches (NKBCharacterValidator hands over its own). None when the rule set is too large to
  // rearrange within a bounded size; callers then evaluate the rules one by one.
  static std::unique_ptr<CompiledRuleSet> build(
      const std::vector<std::shared_ptr<const NKBCharacterRule>>& rules, std::int32_t otherAction,
      std::int32_t otherActionValue);

  // Whether any rule compares occurrence counts, so that the caller must keep them.
  bool countsOccurrences() const { return countsOccurrences_; }
  // Whether any rule asks whether a unit repeats the last one kept.
  bool readsPrevious() const { return readsPrevious_; }

  // The result for c at position n with `occurrences` of c kept so far, both when the last code
  // unit kept equals c (afterSame) and when it does not (afterOther), and how long these results
  // stand: while n stays below positionLimit and the count below countLimit. Both only grow in a
  // pass, so a caller may reuse a decision until one of them reaches its limit.
  struct Decision {
    char16_t afterSame = 0;
    char16_t afterOther = 0;
    std::int32_t positionLimit = 0;
    std::int32_t countLimit = 0;
  };
  Decision decide(char16_t c, std::int32_t n, std::int32_t occurrences) const;

  // The count of c from which no rule's occurrence conditions on c change any more: past it,
  // counting c further cannot change a result. 0 when no rule for c counts.
  std::int32_t settledCount(char16_t c) const;
  // settledCount for every code unit: table[c] for c in 0 .. 0xFFFF.
  void settledCounts(std::int32_t* table) const;
  // The position from which no rule's position conditions change any more for positions a text
  // can reach (below kReachablePositions): past it, the position no longer changes a result.
  std::int32_t settledPosition() const { return settledPosition_; }
  static constexpr std::int32_t kReachablePositions = std::numeric_limits<std::int32_t>::max() - 64;

 private:
  // The class of c's candidate rules; only while some rule can match.
  std::uint16_t classOf(char16_t c) const;
  // The candidate rules of c.
  std::pair<const PendingRule*, const PendingRule*> candidates(char16_t c) const;

  std::int32_t otherAction_ = 0;
  std::int32_t otherActionValue_ = 0;
  bool countsOccurrences_ = false;
  bool readsPrevious_ = false;
  std::int32_t settledPosition_ = 0;
  // The code units split into ranges with the same candidate rules: range k starts at
  // rangeStart_[k] and has the candidates of class rangeClass_[k]. Empty when no rule can match.
  std::vector<std::uint32_t> rangeStart_;
  std::vector<std::uint16_t> rangeClass_;
  std::vector<std::uint32_t> classStart_;  // pending_[classStart_[k] .. classStart_[k+1]-1]
  std::vector<std::int32_t> classSettledCount_;
  std::vector<PendingRule> pending_;

  friend class CompiledRuleSetBuilder;
};

}  // namespace nkb
