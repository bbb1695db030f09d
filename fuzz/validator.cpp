// Whole-text validation against the per-code-unit reference, on inputs that the fuzzer shapes:
// the mode, line type, caret and selection start, a small rule set, the text before the caret
// and the text to append. Any difference is a bug.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "tests/validation/ReferenceValidator.h"

using fuzzing::Bytes;
using fuzzing::ruleSet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const std::int32_t validation = bytes.small(-1, 10);
  const std::int32_t lineType = bytes.small(-1, 3);
  const auto rules = validation == 8 && (bytes.byte() & 1) ? ruleSet(bytes) : nullptr;
  const std::u16string text = bytes.text(64);
  const std::u16string textToAppend = bytes.text(400);
  const auto length = static_cast<std::int32_t>(text.size());
  const std::int32_t caret = bytes.small(-2, length + 2);
  const std::int32_t selectionStart = bytes.small(-1, length + 1);

  NKBTextValidator validator;
  validator.setValidation(nkb::validationModeForCode(validation));
  validator.setLineType(nkb::lineTypeForCode(lineType));
  validator.setValidator(rules);
  validator.validate(text, textToAppend, caret, selectionStart);
  const reference::Settings settings{validation, lineType, rules.get()};
  if (validator.resultText() !=
      reference::validate(settings, text, textToAppend, caret, selectionStart)) {
    __builtin_trap();
  }
  return 0;
}
