// The rule-set text nested in a configuration: any bytes. Parsing never crashes, and a rule set
// that parses filters texts exactly as the per-code-unit reference does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keyboard/validation/NKBTextValidator.h"
#include "platform/json/NlohmannJsonReader.h"
#include "tests/validation/ReferenceValidator.h"

namespace {

// Runs of repeated letters, digits and dots, a CR LF pair, a surrogate pair and a lone high
// surrogate, so that rules meet repeats and unpaired code units.
constexpr std::u16string_view kTexts[] = {
    u"aab.c..d 1223334444 xyz. \u00e9..!",
    u"Hello, World! \r\n 0123456789 @@ .. ''",
    u"\U0001F600\u00e9\u01c5\u0301\uffff \xD800 z",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto ruleSet = NKBCharacterValidator::fromJSONText(text, platform::NlohmannJsonReader());
  // Text that does not parse is an ordinary outcome, not a finding.
  if (!ruleSet) return 0;
  NKBTextValidator validator;
  validator.setValidation(NKB_VALIDATION_CUSTOM);
  // One validator serves all six runs (two line types, three texts), so state left over from an
  // earlier run would show up as a mismatch.
  for (nkb_LineType lineType : {NKB_LINE_TYPE_SINGLE_LINE, NKB_LINE_TYPE_MULTI_LINE_NEWLINE}) {
    validator.setLineType(lineType);
    validator.setValidator(ruleSet);
    for (std::u16string_view input : kTexts) {
      validator.validate(u"", input, static_cast<std::int32_t>(input.size()), -1);
      // The settings borrow a raw pointer; ruleSet keeps the rules alive throughout the loops.
      const reference::Settings settings{8, lineType, ruleSet.get()};
      const auto expected =
          reference::validate(settings, u"", input, static_cast<std::int32_t>(input.size()), -1);
      // A trap is how a mismatch reaches the fuzzer, since the function returns 0 otherwise.
      if (validator.resultText() != expected) __builtin_trap();
    }
  }
  return 0;
}
