// The configuration text as the engine sends it: any bytes. Parsing never crashes, and a rule
// set that parses is usable at once.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "platform/json/NlohmannJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto configuration =
      NKBNativeKeyboardConfiguration::fromJSONText(text, platform::NlohmannJsonReader());
  if (!configuration) return 0;
  NKBTextValidator validator;
  validator.setValidation(configuration->characterValidation());
  validator.setLineType(configuration->lineType());
  validator.setValidator(configuration->characterValidator());
  validator.validate(u"", u"Abc 12.5, x@y.z\n\u00e9\U0001F600", 20, -1);
  if (validator.resultText().size() > 20) __builtin_trap();
  return 0;
}
