#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/JsonReader.h"

#include "keyboard/validation/NKBCharacterRule.h"

namespace nkb {
struct AcceptedText;
class CompiledRuleSet;
}  // namespace nkb

// A custom rule set: rules tried first to last, the first matching rule's action decides, and
// otherCharacterAction applies to a code unit that no rule matches. Results are code units;
// 0 means the code unit is dropped.
//
// Rules and conditions are held as const objects: the rule set changes only through its own
// setters, which keep its precomputed per-code-unit lookup in step.
class NKBCharacterValidator {
 public:
  NKBCharacterValidator();
  ~NKBCharacterValidator();
  NKBCharacterValidator(const NKBCharacterValidator&) = delete;
  NKBCharacterValidator& operator=(const NKBCharacterValidator&) = delete;

  // Reads "rules", "otherCharacterAction" and "otherCharacterActionIntValue" from a rule-set
  // object. A value that is not an object reads as the empty object.
  static std::shared_ptr<NKBCharacterValidator> initWithJSON(const nkb::JsonValue& json);
  // Parses a rule-set text (UTF-8) with `reader`, the platform's; none when it is not JSON (or
  // nests too deeply).
  static std::shared_ptr<NKBCharacterValidator> fromJSONText(std::string_view utf8,
                                                             const nkb::JsonReader& reader);
  void parseJSON(const nkb::JsonValue& json);

  // The text is the output accepted so far; 0 <= pos <= textLength.
  char16_t validate(char16_t c, const char16_t* text, std::int32_t textLength, std::int32_t pos,
                    std::int32_t selectionStartPosition) const;
  // The first matching rule's result for c after `text`, else otherCharacterAction's.
  char16_t apply(char16_t c, const nkb::AcceptedText& text) const;
  static char16_t executeAction(char16_t c, std::int32_t action, std::int32_t actionValue);

  std::int32_t otherCharacterAction() const { return otherCharacterAction_; }
  void setOtherCharacterAction(std::int32_t value);
  std::int32_t otherCharacterActionIntValue() const { return otherCharacterActionIntValue_; }
  void setOtherCharacterActionIntValue(std::int32_t value);
  const std::vector<std::shared_ptr<const NKBCharacterRule>>& rules() const { return rules_; }
  // Null entries are not rules and are left out.
  void setRules(std::vector<std::shared_ptr<const NKBCharacterRule>> value);

  // The rule set rearranged for whole-text validation (see CompiledRuleSet.h); null when it is
  // too large for that, and the rules are then evaluated one by one.
  const nkb::CompiledRuleSet* compiled() const { return compiled_.get(); }

 private:
  void recompile();

  std::int32_t otherCharacterAction_ = 0;
  std::int32_t otherCharacterActionIntValue_ = 0;
  std::vector<std::shared_ptr<const NKBCharacterRule>> rules_;
  std::unique_ptr<nkb::CompiledRuleSet> compiled_;
};
