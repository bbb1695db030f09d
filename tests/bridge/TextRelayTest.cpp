// What the user types: the character limit, the emoji policy, the return key, validation with
// the caret, the delete key.
#include <gtest/gtest.h>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

TEST_F(BridgeSession, CharacterLimitRefusesGrowthPastTheLimit) {
  showAndSettle(u"abcde", R"({"characterLimit":5})");
  device().type(u"f");
  EXPECT_EQ(viewText(), u"abcde");
  EXPECT_TRUE(calls().empty()) << "a refused edit does not happen";

  device().select(1, 2);
  device().type(u"X");  // replacing one unit by one stays at the limit
  EXPECT_EQ(viewText(), u"aXcde");
  device().pressDelete();
  EXPECT_EQ(viewText(), u"acde");
  EXPECT_EQ(calls(), (Calls{"text:aXcde:2:2", "text:acde:1:1", "special:1"}));
}

TEST_F(BridgeSession, CharacterLimitIsCheckedOnlyOnceTheTextHasReachedIt) {
  showAndSettle(u"abc", R"({"characterLimit":5})");
  device().paste(u"defg");  // below the limit, so the paste goes through
  EXPECT_EQ(viewText(), u"abcdefg");
  device().type(u"h");
  EXPECT_EQ(viewText(), u"abcdefg");
  device().select(0, 3);
  device().type(u"Z");  // leaves five code units
  EXPECT_EQ(viewText(), u"Zdefg");
  device().select(0, 0);
  device().pressDelete();  // nothing before the caret, yet the delete key is reported
  device().select(5, 5);
  device().pressDelete();
  EXPECT_EQ(viewText(), u"Zdef");
  EXPECT_EQ(calls(), (Calls{"text:abcdefg:7:7", "text:Zdefg:1:1", "special:1", "text:Zdef:4:4",
                            "special:1"}));
}

TEST_F(BridgeSession, EmojiPolicy) {
  const std::u16string grin = u"\U0001F600";
  showAndSettle(u"", R"({"characterLimit":3})");
  device().type(u"a" + grin + u"b");
  EXPECT_EQ(viewText(), u"ab");

  // Allowed emojis also lift the character limit.
  showAndSettle(u"", R"({"characterLimit":3,"emojisAllowed":true})");
  device().type(u"a" + grin + u"b" + grin);
  EXPECT_EQ(viewText(), u"a" + grin + u"b" + grin);
}

TEST_F(BridgeSession, ReturnKeyByLineType) {
  struct Case {
    std::string json;
    std::u16string text;
    Calls expected;
  };
  const Case cases[] = {
      {R"({"lineType":0})", u"a", {"done"}},
      {R"({"lineType":1})", u"a", {"done"}},
      {R"({"lineType":2})", u"a\n", {"text:a\n:2:2"}},
      // Sentence capitalises the first letter; the line feed stays.
      {R"({"lineType":2,"characterValidation":7})", u"A\n", {"text:A\n:2:2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    start(platform::sim::DeviceProfile::phone());
    showAndSettle(u"a", c.json);
    device().pressReturn();
    EXPECT_EQ(viewText(), c.text);
    EXPECT_EQ(calls(), c.expected);
  }
}

TEST_F(BridgeSession, APastedLineFeedIsNotTheReturnKey) {
  showAndSettle(u"", R"({"characterValidation":3})");
  device().paste(u"ab\ncd");
  EXPECT_EQ(viewText(), u"abcd") << "the validator drops the line feed";
  EXPECT_EQ(calls(), (Calls{"text:abcd:4:4"}));
}

TEST_F(BridgeSession, ValidationMovesTheCaretByTheNetChange) {
  showAndSettle(u"12", R"({"characterValidation":1})");
  device().type(u"a");
  EXPECT_EQ(calls(), (Calls{"text:12:2:2"}));
  device().select(1, 1);
  device().type(u"b");  // the caret after the edit is 2; one unit dropped before it
  EXPECT_EQ(viewText(), u"12");
  EXPECT_EQ(calls(), (Calls{"text:12:1:1"}));
  EXPECT_EQ(device().focusedInput()->undoManager().actionCount(), 0u)
      << "undo would bring back the refused text";
}

TEST_F(BridgeSession, MultilineValidationMovesTheCaretToo) {
  showAndSettle(u"", R"({"lineType":2,"characterValidation":1})");
  device().type(u"1x2");
  EXPECT_EQ(viewText(), u"12");
  EXPECT_EQ(calls(), (Calls{"text:1:1:1", "text:1:1:1", "text:12:2:2"}));
}

TEST_F(BridgeSession, AFailedCaretMoveOfTheMultilineViewIsLogged) {
  // Typed in front of text that the validation drops: the caret would land before the start.
  showAndSettle(u"abc", R"({"lineType":2,"characterValidation":1})");
  ASSERT_EQ(bridge().currentView(), hiddenViews().multilineView().get());
  device().takeLogLines();
  device().select(0, 0);
  device().type(u"1");
  EXPECT_EQ(viewText(), u"1");
  EXPECT_EQ(device().takeLogLines(), (std::vector<std::string>{"iOS: Failed to change caret: -2"}));
}

TEST_F(BridgeSession, TypingAnEmojiWithValidationOnDropsIt) {
  showAndSettle(u"", R"({"characterValidation":3,"emojisAllowed":true})");
  device().type(u"a\U0001F600b");
  EXPECT_EQ(viewText(), u"ab");
}

}  // namespace
}  // namespace bridge_test
