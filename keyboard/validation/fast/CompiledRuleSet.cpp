#include "keyboard/validation/fast/CompiledRuleSet.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "keyboard/validation/ActionResult.h"
#include "keyboard/validation/NKBCharacterRule.h"

namespace nkb {

namespace {

constexpr std::int64_t kCodeUnitMax = 0xFFFF;
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kCodeUnitCount = 0x10000;

// Bounds on the rearranged form: past them the rules are evaluated one by one instead.
constexpr std::size_t kMaxPendingEntries = std::size_t{1} << 20;
constexpr std::size_t kMaxBuildSteps = std::size_t{1} << 24;
constexpr std::size_t kMaxClasses = 0xFFFF;

struct Range {
  std::int64_t min;
  std::int64_t max;

  void atLeast(std::int64_t value) { min = std::max(min, value); }
  void atMost(std::int64_t value) { max = std::min(max, value); }
  void exactly(std::int64_t value) {
    atLeast(value);
    atMost(value);
  }
  bool empty() const { return min > max; }
  bool whole(std::int64_t upper) const { return min <= 0 && max >= upper; }
};

// A rule that can match: what it still asks, and the code units whose character conditions it
// meets, as disjoint inclusive ranges.
struct ReducedRule {
  CompiledRuleSet::PendingRule pending;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> units;
};

// Sorted as 64-bit numbers, the type that the rule events sort as, so that the program carries one
// sort instead of two.
std::vector<char16_t> sortedUnits(const std::u16string& string) {
  std::vector<std::uint64_t> units(string.begin(), string.end());
  std::sort(units.begin(), units.end());
  units.erase(std::unique(units.begin(), units.end()), units.end());
  return {units.begin(), units.end()};
}

std::vector<char16_t> intersection(const std::vector<char16_t>& a, const std::vector<char16_t>& b) {
  std::vector<char16_t> both;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  return both;
}

// Narrows `character`, `position` and `occurrences` by one condition; false when the condition
// can never hold. Comparisons are on 64 bits so that V - 1 and V + 1 cannot overflow.
bool narrow(const NKBCharacterCondition& condition, Range& character, Range& position,
            Range& occurrences, bool& sameAsPrevious,
            std::optional<std::vector<char16_t>>& members) {
  const std::int64_t v1 = condition.conditionIntValue1();
  const std::int64_t v2 = condition.conditionIntValue2();
  switch (static_cast<ConditionOperator>(condition.conditionOperator())) {
    case ConditionOperator::CharacterEqual:
      character.exactly(v1);
      return true;
    case ConditionOperator::CharacterLess:
      character.atMost(v1 - 1);
      return true;
    case ConditionOperator::CharacterLessOrEqual:
      character.atMost(v1);
      return true;
    case ConditionOperator::CharacterGreater:
      character.atLeast(v1 + 1);
      return true;
    case ConditionOperator::CharacterGreaterOrEqual:
      character.atLeast(v1);
      return true;
    case ConditionOperator::CharacterInRangeInclusive:
      character.atLeast(v1);
      character.atMost(v2);
      return true;
    case ConditionOperator::CharacterInRangeExclusive:
      character.atLeast(v1 + 1);
      character.atMost(v2 - 1);
      return true;
    case ConditionOperator::CharacterInString: {
      const auto& string = condition.conditionStringValue();
      if (!string) return false;
      auto units = sortedUnits(*string);
      members = members ? intersection(*members, units) : std::move(units);
      return true;
    }
    case ConditionOperator::PositionEqual:
      position.exactly(v1);
      return true;
    case ConditionOperator::PositionLess:
      position.atMost(v1 - 1);
      return true;
    case ConditionOperator::PositionLessOrEqual:
      position.atMost(v1);
      return true;
    case ConditionOperator::PositionGreater:
      position.atLeast(v1 + 1);
      return true;
    case ConditionOperator::PositionGreaterOrEqual:
      position.atLeast(v1);
      return true;
    case ConditionOperator::PositionInRangeInclusive:
      position.atLeast(v1);
      position.atMost(v2);
      return true;
    case ConditionOperator::PositionInRangeExclusive:
      position.atLeast(v1 + 1);
      position.atMost(v2 - 1);
      return true;
    case ConditionOperator::OccurrencesLess:
      occurrences.atMost(v2 - 1);
      return true;
    case ConditionOperator::OccurrencesLessOrEqual:
      occurrences.atMost(v2);
      return true;
    case ConditionOperator::OccurrencesGreater:
      occurrences.atLeast(v2 + 1);
      return true;
    case ConditionOperator::OccurrencesGreaterOrEqual:
      occurrences.atLeast(v2);
      return true;
    case ConditionOperator::SameAsPrevious:
      sameAsPrevious = true;
      return true;
  }
  return false;  // unknown operators are never met
}

std::optional<ReducedRule> reduce(const NKBCharacterRule& rule) {
  if (rule.conditions().empty()) return std::nullopt;
  // Positions and counts are never negative, so their ranges start at 0.
  Range character{0, kCodeUnitMax};
  Range position{0, kIntMax};
  Range occurrences{0, kIntMax};
  bool sameAsPrevious = false;
  std::optional<std::vector<char16_t>> members;
  for (const auto& condition : rule.conditions()) {
    if (!narrow(*condition, character, position, occurrences, sameAsPrevious, members)) {
      return std::nullopt;
    }
  }
  if (character.empty() || position.empty() || occurrences.empty()) return std::nullopt;

  ReducedRule reduced;
  auto& pending = reduced.pending;
  pending.positionMin = static_cast<std::int32_t>(position.min);
  pending.positionMax = static_cast<std::int32_t>(position.max);
  pending.occurrencesMin = static_cast<std::int32_t>(occurrences.min);
  pending.occurrencesMax = static_cast<std::int32_t>(occurrences.max);
  pending.countsOccurrences = !occurrences.whole(kIntMax);
  pending.sameAsPrevious = sameAsPrevious;
  pending.action = rule.action();
  pending.actionValue = rule.actionIntValue();
  if (members) {
    for (char16_t unit : *members) {
      if (unit >= character.min && unit <= character.max) reduced.units.emplace_back(unit, unit);
    }
    if (reduced.units.empty()) return std::nullopt;
  } else {
    reduced.units.emplace_back(static_cast<std::uint32_t>(character.min),
                               static_cast<std::uint32_t>(character.max));
  }
  return reduced;
}

bool alwaysMatches(const CompiledRuleSet::PendingRule& rule) {
  return rule.positionMin == 0 && rule.positionMax == kIntMax && !rule.countsOccurrences &&
         !rule.sameAsPrevious;
}

}  // namespace

// Sweeps the code units from 0 to 0xFFFF; between two ends of the rules' unit ranges the set of
// candidate rules is constant, and equal sets share one list.
class CompiledRuleSetBuilder {
 public:
  static std::unique_ptr<CompiledRuleSet> build(
      const std::vector<std::shared_ptr<const NKBCharacterRule>>& ruleList,
      std::int32_t otherAction, std::int32_t otherActionValue) {
    auto compiled = std::make_unique<CompiledRuleSet>();
    compiled->otherAction_ = otherAction;
    compiled->otherActionValue_ = otherActionValue;

    std::vector<ReducedRule> rules;
    for (const auto& rule : ruleList) {
      if (auto reduced = reduce(*rule)) rules.push_back(std::move(*reduced));
    }
    if (rules.empty()) return compiled;

    // Each event is one number, ordered by code unit, then ends before starts (so a rule may end
    // and start again at one code unit), then rule: sorting plain numbers shares its code with
    // every other sort of them.
    struct Event {
      std::uint32_t at;
      bool starts;
      std::uint32_t rule;
      static std::uint64_t key(std::uint32_t at, bool starts, std::uint32_t rule) {
        return (std::uint64_t{at} << 33) | (std::uint64_t{starts} << 32) | rule;
      }
      explicit Event(std::uint64_t key)
          : at(static_cast<std::uint32_t>(key >> 33)),
            starts((key >> 32) & 1),
            rule(static_cast<std::uint32_t>(key)) {}
    };
    std::vector<std::uint64_t> keys;
    for (std::uint32_t index = 0; index < rules.size(); ++index) {
      for (const auto& [first, last] : rules[index].units) {
        keys.push_back(Event::key(first, true, index));
        keys.push_back(Event::key(last + 1, false, index));
      }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<Event> events(keys.begin(), keys.end());

    std::set<std::uint32_t> active;
    std::map<std::vector<std::uint32_t>, std::uint16_t> ids;
    std::vector<const std::vector<std::uint32_t>*> classes;
    std::size_t steps = 0;
    std::size_t entries = 0;
    std::size_t next = 0;
    for (std::uint32_t at = 0; at < kCodeUnitCount;) {
      for (; next < events.size() && events[next].at == at; ++next) {
        if (events[next].starts) {
          active.insert(events[next].rule);
        } else {
          active.erase(events[next].rule);
        }
      }
      const std::uint32_t end =
          next < events.size() ? std::min(events[next].at, kCodeUnitCount) : kCodeUnitCount;

      std::vector<std::uint32_t> candidates;
      for (std::uint32_t rule : active) {
        candidates.push_back(rule);
        if (alwaysMatches(rules[rule].pending)) break;  // later rules are never consulted
      }
      steps += candidates.size() + 1;
      if (steps > kMaxBuildSteps) return nullptr;
      const auto [found, inserted] =
          ids.try_emplace(std::move(candidates), static_cast<std::uint16_t>(classes.size()));
      if (inserted) {
        entries += found->first.size();
        if (classes.size() >= kMaxClasses || entries > kMaxPendingEntries) return nullptr;
        classes.push_back(&found->first);
      }
      compiled->rangeStart_.push_back(at);
      compiled->rangeClass_.push_back(found->second);
      at = end;
    }

    compiled->classStart_.reserve(classes.size() + 1);
    compiled->classSettledCount_.reserve(classes.size());
    compiled->pending_.reserve(entries);
    for (const auto* candidates : classes) {
      compiled->classStart_.push_back(static_cast<std::uint32_t>(compiled->pending_.size()));
      std::int64_t settled = 0;
      for (std::uint32_t rule : *candidates) {
        const auto& pending = rules[rule].pending;
        compiled->pending_.push_back(pending);
        compiled->countsOccurrences_ |= pending.countsOccurrences;
        compiled->readsPrevious_ |= pending.sameAsPrevious;
        // Membership of [min, max] is settled from min on, and from max + 1 on if that is a
        // position a text can reach.
        std::int64_t settledPosition =
            std::min(pending.positionMin, CompiledRuleSet::kReachablePositions);
        if (pending.positionMax < CompiledRuleSet::kReachablePositions) {
          settledPosition = std::max<std::int64_t>(settledPosition, pending.positionMax + 1);
        }
        compiled->settledPosition_ = static_cast<std::int32_t>(
            std::max<std::int64_t>(compiled->settledPosition_, settledPosition));
        if (pending.countsOccurrences) {
          // Membership of [min, max] is settled from min on, and from max + 1 on if max is finite.
          settled = std::max<std::int64_t>(settled, pending.occurrencesMin);
          if (pending.occurrencesMax < kIntMax) {
            settled = std::max<std::int64_t>(settled, std::int64_t{pending.occurrencesMax} + 1);
          }
        }
      }
      compiled->classSettledCount_.push_back(static_cast<std::int32_t>(std::min(settled, kIntMax)));
    }
    compiled->classStart_.push_back(static_cast<std::uint32_t>(compiled->pending_.size()));
    return compiled;
  }
};

std::unique_ptr<CompiledRuleSet> CompiledRuleSet::build(
    const std::vector<std::shared_ptr<const NKBCharacterRule>>& rules, std::int32_t otherAction,
    std::int32_t otherActionValue) {
  return CompiledRuleSetBuilder::build(rules, otherAction, otherActionValue);
}

namespace {

constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

// The smallest value above `value` at which membership of [min, max] changes, for a value that
// only grows.
std::int32_t nextChange(std::int32_t value, std::int32_t min, std::int32_t max) {
  if (value < min) return min;
  if (value <= max && max < kNever) return max + 1;
  return kNever;
}

}  // namespace

std::uint16_t CompiledRuleSet::classOf(char16_t c) const {
  const auto range = std::upper_bound(rangeStart_.begin(), rangeStart_.end(), c) - 1;
  return rangeClass_[static_cast<std::size_t>(range - rangeStart_.begin())];
}

std::pair<const CompiledRuleSet::PendingRule*, const CompiledRuleSet::PendingRule*>
CompiledRuleSet::candidates(char16_t c) const {
  if (rangeStart_.empty()) return {nullptr, nullptr};
  const std::uint16_t cls = classOf(c);
  return {pending_.data() + classStart_[cls], pending_.data() + classStart_[cls + 1]};
}

std::int32_t CompiledRuleSet::settledCount(char16_t c) const {
  return rangeStart_.empty() ? 0 : classSettledCount_[classOf(c)];
}

void CompiledRuleSet::settledCounts(std::int32_t* table) const {
  if (rangeStart_.empty()) {
    std::fill(table, table + kCodeUnitCount, 0);
    return;
  }
  for (std::size_t k = 0; k < rangeStart_.size(); ++k) {
    const std::uint32_t end = k + 1 < rangeStart_.size() ? rangeStart_[k + 1] : kCodeUnitCount;
    std::fill(table + rangeStart_[k], table + end, classSettledCount_[rangeClass_[k]]);
  }
}

CompiledRuleSet::Decision CompiledRuleSet::decide(char16_t c, std::int32_t n,
                                                  std::int32_t occurrences) const {
  Decision decision;
  decision.positionLimit = kNever;
  decision.countLimit = kNever;
  const auto candidateRules = candidates(c);
  const PendingRule* const begin = candidateRules.first;
  const PendingRule* const end = candidateRules.second;
  // The first rule that holds decides; the rules before it, and it, bound how long that stays so.
  const auto resultFor = [&](bool sameAsPrevious) {
    for (const PendingRule* rule = begin; rule != end; ++rule) {
      decision.positionLimit =
          std::min(decision.positionLimit, nextChange(n, rule->positionMin, rule->positionMax));
      bool holds = n >= rule->positionMin && n <= rule->positionMax;
      if (rule->countsOccurrences) {
        decision.countLimit =
            std::min(decision.countLimit,
                     nextChange(occurrences, rule->occurrencesMin, rule->occurrencesMax));
        holds = holds && occurrences >= rule->occurrencesMin && occurrences <= rule->occurrencesMax;
      }
      holds = holds && (!rule->sameAsPrevious || sameAsPrevious);
      if (holds) return actionResult(c, rule->action, rule->actionValue);
    }
    return actionResult(c, otherAction_, otherActionValue_);
  };
  decision.afterSame = resultFor(true);
  decision.afterOther = resultFor(false);
  return decision;
}

}  // namespace nkb
