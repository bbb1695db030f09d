// Edits that arrive whole (a paste, autofill, an input method's commit): the field's rules judge
// them before the engine hears anything, so the engine never hears text that they then refuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/TextInputTraits.h"
#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

const std::u16string kGrin = u"\U0001F600";

class JudgedBeforeRelay : public BridgeSession {
 protected:
  void SetUp() override {
    BridgeSession::SetUp();
    const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
    bridge().setExtendedCallbacks(&callbacks);
  }
};

TEST_F(JudgedBeforeRelay, TheEngineHearsTheJudgedTextOnce) {
  struct Case {
    const char* path;
    std::string json;
    std::u16string start;
    bool composing;
    std::function<void(platform::sim::SimulatedDevice&)> edit;
    Calls heard;
  };
  const Case cases[] = {
      {"a paste the validator filters",
       R"({"characterValidation":1})",
       u"1",
       false,
       [](auto& device) { device.paste(u"2a3"); },
       {"text:123:3:3", "refused:3"}},
      {"a paste with an emoji",
       "{}",
       u"x",
       false,
       [](auto& device) { device.paste(u"y" + kGrin); },
       {"refused:2"}},
      {"a paste into a full field",
       R"({"characterLimit":2})",
       u"ab",
       false,
       [](auto& device) { device.paste(u"cd"); },
       {"refused:1"}},
      {"autofill the validator filters",
       R"({"characterValidation":5,"autofillType":1})",
       u"",
       false,
       [](auto& device) { device.autofill(platform::TextContentType::Username, u"ada@@b"); },
       {"text:ada@b:5:5", "autofill:ada@b:1", "refused:3"}},
      {"an input method's commit of an emoji",
       "{}",
       u"x",
       true,
       [](auto& device) { device.commitMarkedText(kGrin); },
       {"text:x:1:1", "composition:x:1:1:-1:-1", "refused:2"}},
      {"an input method's commit past the limit",
       R"({"characterLimit":3})",
       u"x",
       true,
       [](auto& device) { device.commitMarkedText(u"abc"); },
       {"text:xab:3:3", "composition:xab:3:3:-1:-1", "refused:1"}},
      {"an input method's commit, re-cased",
       R"({"characterValidation":4})",
       u"",
       true,
       [](auto& device) { device.commitMarkedText(u"ann"); },
       {"text:Ann:3:3", "composition:Ann:3:3:-1:-1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    showAndSettle(c.start, c.json);
    // An input method's commit ends its composition: the engine heard the marked text it
    // replaces as marked text.
    if (c.composing) device().setMarkedText(u"\u3048", 1, 1);
    calls();
    c.edit(device());
    EXPECT_EQ(calls(), c.heard);
  }
}

}  // namespace
}  // namespace bridge_test
