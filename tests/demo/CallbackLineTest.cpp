#include "demo/engine/CallbackLine.h"

#include <gtest/gtest.h>

namespace nkb::demo {
namespace {

// The playgrounds show each callback in words: codes by their names, texts quoted, a selection
// as a range.
TEST(DemoCallbackLine, NamesTheCodesAndShowsTheArguments) {
  using nlohmann::ordered_json;
  struct Case {
    ordered_json record;
    const char* line;
  } cases[] = {
      {{{"uptime", 1.2}, {"callback", "onEditRefused"}, {"reason", 1}},
       "   1.200 onEditRefused reason=limit"},
      {{{"uptime", 1.2}, {"callback", "onEditRefused"}, {"reason", 2}},
       "   1.200 onEditRefused reason=emoji"},
      {{{"uptime", 1.2}, {"callback", "onEditRefused"}, {"reason", 3}},
       "   1.200 onEditRefused reason=validation"},
      // A code this version does not know stays its number.
      {{{"uptime", 1.2}, {"callback", "onEditRefused"}, {"reason", 9}},
       "   1.200 onEditRefused reason=9"},
      {{{"uptime", 0.3},
        {"callback", "onTextEditUpdate"},
        {"text", "a\"b"},
        {"selectionStart", 1},
        {"selectionEnd", 3}},
       "   0.300 onTextEditUpdate \"a\\\"b\" 1..3"},
      {{{"uptime", 12.5}, {"callback", "onKeyboardHeightChanged"}, {"heightInPixels", 873}},
       "  12.500 onKeyboardHeightChanged heightInPixels=873"},
  };
  for (const auto& c : cases) EXPECT_EQ(callbackLine(c.record), c.line) << c.record.dump();
}

}  // namespace
}  // namespace nkb::demo
