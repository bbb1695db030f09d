// The user's selection moves that reach the engine's onSelectionChanged: each move once, on the
// current view, never for a selection the engine set, never during a composition.
#include <gtest/gtest.h>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

class SelectionChanged : public BridgeSession {
 protected:
  void SetUp() override {
    BridgeSession::SetUp();
    const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
    bridge().setExtendedCallbacks(&callbacks);
  }
};

TEST_F(SelectionChanged, EachMoveOfTheUserReachesTheEngineOnce) {
  showAndSettle(u"hello");
  device().select(1, 3);
  device().select(3, 1);  // the same selection, dragged the other way
  device().select(9, 9);  // clamped to the end
  device().select(5, 5);  // where the caret already is
  EXPECT_EQ(calls(), (Calls{"selection:1:3", "selection:5:5"}));

  device().select(0, 5);
  EXPECT_EQ(calls(), (Calls{"selection:0:5"}));

  // A key moves the caret before the edit is relayed: the move travels with the edit.
  device().select(5, 5);
  calls();
  device().type(u"!");
  EXPECT_EQ(calls(), (Calls{"text:hello!:6:6"}));
}

TEST_F(SelectionChanged, NoReportForTheEnginesSelectionEditsOrCompositions) {
  // While a show waits for its keyboard the move is not reported: the show's completion tells
  // the engine where the selection ended.
  show(u"hello", "{}");
  advance(0.0);
  ASSERT_EQ(bridge().state(), KeyboardState::PendingShow);
  device().select(1, 1);
  EXPECT_TRUE(calls().empty());
  advance(1.0);
  EXPECT_EQ(calls(), (Calls{"show", "selection:1:1", "height:873"}));

  bridge().updateTextEdit(u"hello", 2, 4);
  advance(0.1);
  bridge().updateTextEdit(u"hi", 1, 1);
  advance(0.1);
  device().type(u"!");
  EXPECT_EQ(calls(), (Calls{"text:h!i:2:2"})) << "an edit carries its own selection";

  // Moving the caret ends a composition: its commit is relayed, then the move.
  device().setMarkedText(u"か", 1, 1);
  calls();
  device().select(0, 0);
  EXPECT_EQ(calls(), (Calls{"text:h!かi:3:3", "composition:h!かi:3:3:-1:-1", "selection:0:0"}));
}

TEST_F(SelectionChanged, AnEngineWithoutTheCallbackSeesNoChange) {
  struct Case {
    const char* name;
    bool callback;
    Calls heard;
    std::int32_t caretAfterUpdate;
  };
  // The engine's update of the show's own selection: a move the engine never heard of is not
  // exchanged, so that update finds nothing new, as before the callback existed.
  const Case cases[] = {
      {"without the callback", false, {}, 0},
      {"with it", true, {"selection:0:0"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(platform::sim::DeviceProfile::phone());
    const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
    bridge().setExtendedCallbacks(c.callback ? &callbacks : nullptr);
    showAndSettle(u"xyz");
    device().select(0, 0);
    EXPECT_EQ(calls(), c.heard);
    bridge().updateTextEdit(u"xyz", 3, 3);
    advance(0.1);
    EXPECT_EQ(device().focusedInput()->selectedTextRange().start.offset, c.caretAfterUpdate);
  }
}

}  // namespace
}  // namespace bridge_test
