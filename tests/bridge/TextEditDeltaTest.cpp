// Edits relayed as deltas to an engine that applies them to its own copy of the text: each delta
// is the range the edit replaced, and the copy always holds what the view holds.
#include <gtest/gtest.h>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

class TextEditDeltas : public BridgeSession {
 protected:
  void SetUp() override {
    BridgeSession::SetUp();
    const nkb_ExtendedCallbacks callbacks = FakeEngine::deltaCallbacks();
    bridge().setExtendedCallbacks(&callbacks);
    engine_.checkCopyAgainst([this] { return viewText(); });
  }
  void TearDown() override {
    for (const auto& problem : engine_.takeCopyProblems()) ADD_FAILURE() << problem;
  }
  void showAndSettle(const std::u16string& text, const std::string& json = "{}") {
    engine_.sent(text);
    BridgeSession::showAndSettle(text, json);
  }
  Calls deltas() { return engine_.takeDeltas(); }
};

TEST_F(TextEditDeltas, EachEditIsTheRangeItReplaced) {
  showAndSettle(u"h\u00e9llo");
  device().type(u"!");
  device().select(1, 3);
  device().paste(u"EY");
  device().select(1, 1);
  device().pressDelete();
  EXPECT_EQ(deltas(), (Calls{"5:5:!", "1:3:EY", "0:1:"}));
  EXPECT_EQ(calls(), (Calls{"text:h\u00e9llo!:6:6", "selection:1:3", "text:hEYlo!:3:3",
                            "selection:1:1", "text:EYlo!:0:0", "special:1"}))
      << "the engine's copy, and the selection, as the whole text would have made them";
}

TEST_F(TextEditDeltas, TheValidatorsChangeComesWithinTheDelta) {
  showAndSettle(u"", R"({"characterValidation":4})");  // Name: each word starts with a capital
  device().type(u"an");
  device().select(0, 0);
  device().type(u"x");  // a letter before the capital: the validator lowers the old capital
  EXPECT_EQ(viewText(), u"Xan");
  EXPECT_EQ(deltas(), (Calls{"0:0:A", "1:1:n", "0:1:Xa"}));
}

TEST_F(TextEditDeltas, NeverHalfASurrogatePair) {
  showAndSettle(u"a\U0001F600b");
  device().select(2, 2);  // inside the emoji
  device().type(u"x");
  EXPECT_EQ(deltas(), (Calls{"1:3:\xEF\xBF\xBDx\xEF\xBF\xBD"}))
      << "the pair's halves, split by the key, go out whole with it";
}

TEST_F(TextEditDeltas, CompositionsComeAsDeltasAndTheCommitAsJudged) {
  showAndSettle(u"ab", R"({"characterLimit":4})");
  device().select(1, 1);
  device().setMarkedText(u"\u304B", 1, 1);
  device().setMarkedText(u"\u304B\u306A\u304B", 3, 3);
  device().unmarkText();  // cut to the limit
  EXPECT_EQ(viewText(), u"a\u304B\u306Ab");
  EXPECT_EQ(deltas(), (Calls{"1:1:\u304B", "1:2:\u304B\u306A\u304B", "1:4:\u304B\u306A"}));
}

TEST_F(TextEditDeltas, AnEditBeforeThePumpTookTheEnginesTextReplacesItWhole) {
  showAndSettle(u"abc");
  bridge().updateTextEdit(u"engine", 6, 6);
  engine_.sent(u"engine");
  device().type(u"d");  // the pump has not taken the update: the view still holds abc
  EXPECT_EQ(deltas(), (Calls{"0:6:abcd"}));
  advance(0.1);  // the update the engine sent before the delta now reaches the view
  EXPECT_EQ(viewText(), u"engine");
  // The engine, which holds abcd, hears the view's text at once.
  EXPECT_EQ(deltas(), (Calls{"0:4:engine"})) << "the view's text, in place of the engine's";
  device().type(u"!");
  EXPECT_EQ(deltas(), (Calls{"0:6:engine!"})) << "whole once more: the update was superseded";
  device().type(u"?");
  EXPECT_EQ(deltas(), (Calls{"7:7:?"}));
}

TEST_F(TextEditDeltas, TheEnginesUpdateIsTheNextDeltasBase) {
  showAndSettle(u"abc");
  bridge().updateTextEdit(u"xy", 2, 2);
  engine_.sent(u"xy");
  advance(0.1);
  device().type(u"z");
  EXPECT_EQ(deltas(), (Calls{"2:2:z"}));
}

TEST_F(TextEditDeltas, AnEngineThatTakesDeltasLaterAppliesThemToTheWholeTextItHeard) {
  const nkb_ExtendedCallbacks whole = FakeEngine::extendedCallbacks();
  bridge().setExtendedCallbacks(&whole);
  showAndSettle(u"");
  device().type(u"ab");
  const nkb_ExtendedCallbacks deltas = FakeEngine::deltaCallbacks();
  bridge().setExtendedCallbacks(&deltas);
  device().type(u"c");
  EXPECT_EQ(this->deltas(), (Calls{"2:2:c"}));
  EXPECT_EQ(engine_.lastText(), "abc");
}

TEST_F(TextEditDeltas, AnUpdateTheViewAlreadyHoldsIsTheNextDeltasBase) {
  showAndSettle(u"");
  // A key before the pump takes the engine's second show is the previous field's: the show's
  // text replaces it, and the engine never hears it.
  show(u"", "{}");
  engine_.sent(u"");
  device().type(u"a");
  advance(1.0);
  EXPECT_EQ(viewText(), u"");
  // The engine sends the text the view holds, then the user types.
  bridge().updateTextEdit(u"", 0, 0);
  engine_.sent(u"");
  advance(0.1);
  device().type(u"x");
  EXPECT_EQ(deltas(), (Calls{"0:0:x"}));
}

}  // namespace
}  // namespace bridge_test
