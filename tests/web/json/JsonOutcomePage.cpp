// The browser tests' JSON program (tests/web/pages/json.html): what the web device's reader makes
// of a text, as the native tests' canonical outcome line (tests/json/JsonOutcome.h).
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/web/BrowserJsonReader.h"
#include "tests/json/JsonOutcome.h"

// The outcome for `length` bytes at `text`, as a NUL-terminated malloc'ed string the page frees.
extern "C" char* test_json_outcome(const char* text, int length) {
  static const platform::web::BrowserJsonReader reader;
  const std::string outcome =
      nkb::test::jsonOutcome(reader, std::string_view(text, static_cast<std::size_t>(length)));
  auto* out = static_cast<char*>(std::malloc(outcome.size() + 1));
  if (out) std::memcpy(out, outcome.c_str(), outcome.size() + 1);
  return out;
}
