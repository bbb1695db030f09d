#pragma once

#include <cstdint>

class NKBCharacterCondition;
class NKBCharacterRule;
class NKBCharacterValidator;

// Rule-set evaluation over the text accepted so far. The rule classes' own methods scan the
// text for occurrence counts; whole-text validation passes counts it keeps as it goes instead.
namespace nkb {

struct AcceptedText {
  const char16_t* text = nullptr;
  std::int32_t length = 0;
  std::int32_t pos = 0;
  // Per-code-unit counts of text[0 .. length-1] (65536 entries), or null to count by scanning.
  const std::int32_t* counts = nullptr;

  std::int32_t occurrences(char16_t c) const;
};

bool conditionHolds(const NKBCharacterCondition& condition, char16_t c, const AcceptedText& text);
bool ruleMatches(const NKBCharacterRule& rule, char16_t c, const AcceptedText& text);
char16_t applyRules(const NKBCharacterValidator& ruleSet, char16_t c, const AcceptedText& text);

}  // namespace nkb
