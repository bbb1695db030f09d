#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "keyboard/validation/ActionResult.h"

class NKBCharacterValidator;

namespace nkb {

// A rule set rearranged for whole-text validation, where the text is the output accepted so far
// and the position is its length. Character conditions depend on the code unit alone, so they are
// settled ahead of time: each code unit maps to the ordered list of rules whose character
// conditions it meets, each reduced to what still depends on the text (a position range, an
// occurrence range, the same-as-previous test).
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

  // None when the rule set is too large to rearrange within a bounded size; callers then
  // evaluate the rules one by one.
  static std::unique_ptr<CompiledRuleSet> build(const NKBCharacterValidator& ruleSet);

  // Whether any rule compares occurrence counts, so that the caller must keep them.
  bool countsOccurrences() const { return countsOccurrences_; }

  // The result for c at position n of out[0 .. n-1]; counts[u] is the number of code units u in
  // it (read only when countsOccurrences()).
  char16_t decide(char16_t c, const char16_t* out, std::int32_t n,
                  const std::int32_t* counts) const {
    if (!classOf_.empty()) {
      const std::uint16_t cls = classOf_[c];
      const PendingRule* rule = pending_.data() + classStart_[cls];
      const PendingRule* end = pending_.data() + classStart_[cls + 1];
      for (; rule != end; ++rule) {
        if (n < rule->positionMin || n > rule->positionMax) continue;
        if (rule->countsOccurrences &&
            (counts[c] < rule->occurrencesMin || counts[c] > rule->occurrencesMax)) {
          continue;
        }
        if (rule->sameAsPrevious && (n == 0 || out[n - 1] != c)) continue;
        return actionResult(c, rule->action, rule->actionValue);
      }
    }
    return actionResult(c, otherAction_, otherActionValue_);
  }

 private:
  std::int32_t otherAction_ = 0;
  std::int32_t otherActionValue_ = 0;
  bool countsOccurrences_ = false;
  std::vector<std::uint16_t> classOf_;     // per code unit; empty when no rule can match
  std::vector<std::uint32_t> classStart_;  // pending_[classStart_[k] .. classStart_[k+1]-1]
  std::vector<PendingRule> pending_;

  friend class CompiledRuleSetBuilder;
};

}  // namespace nkb
