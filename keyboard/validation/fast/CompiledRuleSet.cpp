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
// As an upper bound this stands for "no limit": a range that still ends here was never closed by a
// condition.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kCodeUnitCount = 0x10000;

// Bounds on the rearranged form: past them the rules are evaluated one by one instead.
constexpr std::size_t kMaxPendingEntries = std::size_t{1} << 20;
// Bounds the sweep's time, which the entry limit misses when many ranges share few lists. For
// example, 4096 ranges with 4096 candidates each cost 4096 * 4097 = 16781312 steps, just over the
// limit of 16777216.
constexpr std::size_t kMaxBuildSteps = std::size_t{1} << 24;
// Keeps class ids within the 16 bits that rangeClass_ stores.
constexpr std::size_t kMaxClasses = 0xFFFF;

// An inclusive interval that conditions can only shrink, so the order in which they are applied
// does not matter. Contradictory conditions leave min above max.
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
  // Both ends are inclusive; a single unit is stored as a pair of equal values.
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

// What a rule's conditions leave of the code unit, the position and the count that it matches,
// and whether it asks for the last unit kept again. Comparisons are on 64 bits so that V - 1 and
// V + 1 cannot overflow.
struct Narrowing {
  // Positions and counts are never negative, so their ranges start at 0.
  Range character{0, kCodeUnitMax};
  Range position{0, kIntMax};
  Range occurrences{0, kIntMax};
  bool sameAsPrevious = false;
  std::optional<std::vector<char16_t>> members;  // "characterInString": the units allowed

  bool empty() const { return character.empty() || position.empty() || occurrences.empty(); }
};

enum class Comparison { Equal, Less, LessOrEqual, Greater, GreaterOrEqual, InRange, Between };

// An operator that bounds one of the values: which, how, and whether against the condition's
// second value (the counts) rather than its first (and second, for ranges).
struct Bound {
  Range Narrowing::*value;
  Comparison comparison;
  bool second = false;
};

std::optional<Bound> boundOf(ConditionOperator op) {
  using enum ConditionOperator;
  switch (op) {
    case CharacterEqual:
      return Bound{&Narrowing::character, Comparison::Equal};
    case CharacterLess:
      return Bound{&Narrowing::character, Comparison::Less};
    case CharacterLessOrEqual:
      return Bound{&Narrowing::character, Comparison::LessOrEqual};
    case CharacterGreater:
      return Bound{&Narrowing::character, Comparison::Greater};
    case CharacterGreaterOrEqual:
      return Bound{&Narrowing::character, Comparison::GreaterOrEqual};
    case CharacterInRangeInclusive:
      return Bound{&Narrowing::character, Comparison::InRange};
    case CharacterInRangeExclusive:
      return Bound{&Narrowing::character, Comparison::Between};
    case PositionEqual:
      return Bound{&Narrowing::position, Comparison::Equal};
    case PositionLess:
      return Bound{&Narrowing::position, Comparison::Less};
    case PositionLessOrEqual:
      return Bound{&Narrowing::position, Comparison::LessOrEqual};
    case PositionGreater:
      return Bound{&Narrowing::position, Comparison::Greater};
    case PositionGreaterOrEqual:
      return Bound{&Narrowing::position, Comparison::GreaterOrEqual};
    case PositionInRangeInclusive:
      return Bound{&Narrowing::position, Comparison::InRange};
    case PositionInRangeExclusive:
      return Bound{&Narrowing::position, Comparison::Between};
    case OccurrencesLess:
      return Bound{&Narrowing::occurrences, Comparison::Less, true};
    case OccurrencesLessOrEqual:
      return Bound{&Narrowing::occurrences, Comparison::LessOrEqual, true};
    case OccurrencesGreater:
      return Bound{&Narrowing::occurrences, Comparison::Greater, true};
    case OccurrencesGreaterOrEqual:
      return Bound{&Narrowing::occurrences, Comparison::GreaterOrEqual, true};
    case CharacterInString:
    case SameAsPrevious:
      return std::nullopt;
  }
  return std::nullopt;
}

// Narrows `range` to the values that compare so with `v` (with [v, w] for the two ranges).
void narrowRange(Range& range, Comparison comparison, std::int64_t v, std::int64_t w) {
  switch (comparison) {
    case Comparison::Equal:
      range.exactly(v);
      return;
    case Comparison::Less:
      range.atMost(v - 1);
      return;
    case Comparison::LessOrEqual:
      range.atMost(v);
      return;
    case Comparison::Greater:
      range.atLeast(v + 1);
      return;
    case Comparison::GreaterOrEqual:
      range.atLeast(v);
      return;
    case Comparison::InRange:
      range.atLeast(v);
      range.atMost(w);
      return;
    case Comparison::Between:
      range.atLeast(v + 1);
      range.atMost(w - 1);
      return;
  }
}

// Narrows what the rule matches by one condition; false when the condition can never hold.
bool narrow(const NKBCharacterCondition& condition, Narrowing& narrowing) {
  const std::int64_t v1 = condition.conditionIntValue1();
  const std::int64_t v2 = condition.conditionIntValue2();
  const auto op = static_cast<ConditionOperator>(condition.conditionOperator());
  if (const std::optional<Bound> bound = boundOf(op)) {
    narrowRange(narrowing.*bound->value, bound->comparison, bound->second ? v2 : v1, v2);
    return true;
  }
  switch (op) {
    case ConditionOperator::CharacterInString: {
      const auto& string = condition.conditionStringValue();
      if (!string) return false;
      auto units = sortedUnits(*string);
      auto& members = narrowing.members;
      members = members ? intersection(*members, units) : std::move(units);
      return true;
    }
    case ConditionOperator::SameAsPrevious:
      narrowing.sameAsPrevious = true;
      return true;
    default:
      return false;  // unknown operators are never met
  }
}

std::optional<ReducedRule> reduce(const NKBCharacterRule& rule) {
  if (rule.conditions().empty()) return std::nullopt;
  Narrowing narrowing;
  for (const auto& condition : rule.conditions()) {
    if (!narrow(*condition, narrowing)) return std::nullopt;
  }
  if (narrowing.empty()) return std::nullopt;
  const Range& character = narrowing.character;

  ReducedRule reduced;
  auto& pending = reduced.pending;
  pending.positionMin = static_cast<std::int32_t>(narrowing.position.min);
  pending.positionMax = static_cast<std::int32_t>(narrowing.position.max);
  pending.occurrencesMin = static_cast<std::int32_t>(narrowing.occurrences.min);
  pending.occurrencesMax = static_cast<std::int32_t>(narrowing.occurrences.max);
  pending.countsOccurrences = !narrowing.occurrences.whole(kIntMax);
  pending.sameAsPrevious = narrowing.sameAsPrevious;
  pending.action = rule.action();
  pending.actionValue = rule.actionIntValue();
  if (narrowing.members) {
    for (char16_t unit : *narrowing.members) {
      if (unit >= character.min && unit <= character.max) reduced.units.emplace_back(unit, unit);
    }
    if (reduced.units.empty()) return std::nullopt;
  } else {
    reduced.units.emplace_back(static_cast<std::uint32_t>(character.min),
                               static_cast<std::uint32_t>(character.max));
  }
  return reduced;
}

// Holds for any position, count and previous unit, given that the code unit has already met the
// rule's character conditions.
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
    const std::optional<Classes> classes = sweep(rules, sortedEvents(rules), *compiled);
    if (!classes) return nullptr;
    layOut(rules, *classes, *compiled);
    return compiled;
  }

 private:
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

  // The candidate lists, each once (the map owns them), in the order of their class numbers.
  struct Classes {
    std::map<std::vector<std::uint32_t>, std::uint16_t> ids;
    std::vector<const std::vector<std::uint32_t>*> lists;
    std::size_t entries = 0;
  };

  // Where each rule's unit ranges start and end, in code unit order.
  static std::vector<Event> sortedEvents(const std::vector<ReducedRule>& rules) {
    std::vector<std::uint64_t> keys;
    for (std::uint32_t index = 0; index < rules.size(); ++index) {
      for (const auto& [first, last] : rules[index].units) {
        keys.push_back(Event::key(first, true, index));
        keys.push_back(Event::key(last + 1, false, index));
      }
    }
    std::sort(keys.begin(), keys.end());
    return {keys.begin(), keys.end()};
  }

  // The code units cut into ranges with the same candidate rules, each range given its class;
  // none when the classes would grow past the bounds.
  static std::optional<Classes> sweep(const std::vector<ReducedRule>& rules,
                                      const std::vector<Event>& events, CompiledRuleSet& compiled) {
    Classes classes;
    std::set<std::uint32_t> active;
    std::size_t steps = 0;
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
      if (steps > kMaxBuildSteps) return std::nullopt;
      const auto [found, inserted] = classes.ids.try_emplace(
          std::move(candidates), static_cast<std::uint16_t>(classes.lists.size()));
      if (inserted) {
        classes.entries += found->first.size();
        if (classes.lists.size() >= kMaxClasses || classes.entries > kMaxPendingEntries) {
          return std::nullopt;
        }
        classes.lists.push_back(&found->first);
      }
      compiled.rangeStart_.push_back(at);
      compiled.rangeClass_.push_back(found->second);
      at = end;
    }
    return classes;
  }

  // Each class's candidates in a row, with what they settle: the position and the count past
  // which they no longer change a result.
  static void layOut(const std::vector<ReducedRule>& rules, const Classes& classes,
                     CompiledRuleSet& compiled) {
    compiled.classStart_.reserve(classes.lists.size() + 1);
    compiled.classSettledCount_.reserve(classes.lists.size());
    compiled.pending_.reserve(classes.entries);
    for (const auto* candidates : classes.lists) {
      compiled.classStart_.push_back(static_cast<std::uint32_t>(compiled.pending_.size()));
      std::int64_t settled = 0;
      for (std::uint32_t rule : *candidates) {
        const auto& pending = rules[rule].pending;
        compiled.pending_.push_back(pending);
        compiled.countsOccurrences_ |= pending.countsOccurrences;
        compiled.readsPrevious_ |= pending.sameAsPrevious;
        compiled.settledPosition_ = std::max(compiled.settledPosition_, settledPosition(pending));
        if (pending.countsOccurrences) settled = std::max(settled, settledCount(pending));
      }
      compiled.classSettledCount_.push_back(static_cast<std::int32_t>(std::min(settled, kIntMax)));
    }
    compiled.classStart_.push_back(static_cast<std::uint32_t>(compiled.pending_.size()));
  }

  // Membership of [min, max] is settled from min on, and from max + 1 on if that is a position a
  // text can reach.
  static std::int32_t settledPosition(const CompiledRuleSet::PendingRule& pending) {
    std::int64_t settled = std::min(pending.positionMin, CompiledRuleSet::kReachablePositions);
    if (pending.positionMax < CompiledRuleSet::kReachablePositions) {
      settled = std::max<std::int64_t>(settled, pending.positionMax + 1);
    }
    return static_cast<std::int32_t>(settled);
  }

  // Membership of [min, max] is settled from min on, and from max + 1 on if max is finite.
  static std::int64_t settledCount(const CompiledRuleSet::PendingRule& pending) {
    std::int64_t settled = pending.occurrencesMin;
    if (pending.occurrencesMax < kIntMax) {
      settled = std::max<std::int64_t>(settled, std::int64_t{pending.occurrencesMax} + 1);
    }
    return settled;
  }
};

std::unique_ptr<CompiledRuleSet> CompiledRuleSet::build(
    const std::vector<std::shared_ptr<const NKBCharacterRule>>& rules, std::int32_t otherAction,
    std::int32_t otherActionValue) {
  return CompiledRuleSetBuilder::build(rules, otherAction, otherActionValue);
}

namespace {

// Equals the open upper bound of a range, so a limit of this value means the result does not
// change again.
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

// The smallest value above `value` at which membership of [min, max] changes, for a value that
// only grows.
std::int32_t nextChange(std::int32_t value, std::int32_t min, std::int32_t max) {
  // For the range 2 to 5, value 0 gives 2, value 3 gives 6, and value 6 gives kNever. A range
  // without upper limit never changes again once entered, which also avoids computing max + 1
  // there.
  if (value < min) return min;
  if (value <= max && max < kNever) return max + 1;
  return kNever;
}

}  // namespace

std::uint16_t CompiledRuleSet::classOf(char16_t c) const {
  // Finds the last range starting at or before c: with starts 0, 48 and 58, unit 50 stops at 58
  // and steps back to 48. Stepping back needs a first start of 0, so callers must rule out empty
  // tables beforehand.
  const auto range = std::upper_bound(rangeStart_.begin(), rangeStart_.end(), c) - 1;
  return rangeClass_[static_cast<std::size_t>(range - rangeStart_.begin())];
}

std::pair<const CompiledRuleSet::PendingRule*, const CompiledRuleSet::PendingRule*>
CompiledRuleSet::candidates(char16_t c) const {
  // Two null pointers form an empty list, so decide() falls straight through to the
  // other-character action.
  if (rangeStart_.empty()) return {nullptr, nullptr};
  const std::uint16_t cls = classOf(c);
  return {pending_.data() + classStart_[cls], pending_.data() + classStart_[cls + 1]};
}

std::int32_t CompiledRuleSet::settledCount(char16_t c) const {
  return rangeStart_.empty() ? 0 : classSettledCount_[classOf(c)];
}

// The table needs room for 0x10000 entries. Filling it range by range avoids a binary search per
// code unit.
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
      // The limit is taken before testing the rule, since a rule that fails now may start to hold
      // later and take precedence. With positions 4 to 9 and n at 1, the decision stands only
      // until 4.
      decision.positionLimit =
          std::min(decision.positionLimit, nextChange(n, rule->positionMin, rule->positionMax));
      bool holds = n >= rule->positionMin && n <= rule->positionMax;
      if (rule->countsOccurrences) {
        // Lowered even when the position already fails, which can only make a caller ask again
        // sooner than needed.
        decision.countLimit =
            std::min(decision.countLimit,
                     nextChange(occurrences, rule->occurrencesMin, rule->occurrencesMax));
        holds = holds && occurrences >= rule->occurrencesMin && occurrences <= rule->occurrencesMax;
      }
      holds = holds && (!rule->sameAsPrevious || sameAsPrevious);
      // Rules after this one need no limits: they matter only once this rule stops holding, and
      // its own limits already cover that.
      if (holds) return actionResult(c, rule->action, rule->actionValue);
    }
    return actionResult(c, otherAction_, otherActionValue_);
  };
  // Both walks lower the same two limits. A rule that holds without a repeat also holds with one,
  // so the second walk goes at least as far as the first, and the limits cover both results.
  decision.afterSame = resultFor(true);
  decision.afterOther = resultFor(false);
  return decision;
}

}  // namespace nkb
