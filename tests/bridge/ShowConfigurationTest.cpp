// What a show request's configuration does to the bridge and to the focused view.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Environment.h"
#include "platform/TextInputTraits.h"
#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

namespace traits = platform;

struct TraitCase {
  std::string json;
  std::int64_t keyboardType, autocorrection, autocapitalization, returnKey;
  bool secure, shortcuts;
};

// The rows run on one bridge without a restart, so their order is part of the test. The row for
// code 7 leaves NumbersAndPunctuation behind, which the rows for 9 and -1 then expect; the next
// row names no keyboard type and is back at Default. A missing code resets the type, an unknown
// one keeps it, and a row put between 7 and 9 could change what follows.
TEST_F(BridgeSession, TraitsFromTheConfiguration) {
  using K = traits::KeyboardType;
  using A = traits::TextAutocapitalizationType;
  using R = traits::ReturnKeyType;
  using C = traits::TextAutocorrectionType;
  const TraitCase cases[] = {
      {"{}", K::Default, C::No, A::None, R::Done, false, false},
      {R"({"keyboardType":2})", K::DecimalPad, C::No, A::None, R::Done, false, false},
      {R"({"keyboardType":6})", K::EmailAddress, C::No, A::None, R::Done, false, false},
      {R"({"keyboardType":7})", K::NumbersAndPunctuation, C::No, A::None, R::Done, false, false},
      // Codes outside the table keep the previous request's keyboard type.
      {R"({"keyboardType":9})", K::NumbersAndPunctuation, C::No, A::None, R::Done, false, false},
      {R"({"keyboardType":-1})", K::NumbersAndPunctuation, C::No, A::None, R::Done, false, false},
      {R"({"autocapitalizationType":1})", K::Default, C::No, A::AllCharacters, R::Done, false,
       false},
      {R"({"autocapitalizationType":2})", K::Default, C::No, A::Words, R::Done, false, false},
      {R"({"autocapitalizationType":3})", K::Default, C::No, A::Sentences, R::Done, false, false},
      {R"({"autocapitalizationType":4})", K::Default, C::No, A::Sentences, R::Done, false, false},
      {R"({"hasNext":true})", K::Default, C::No, A::None, R::Next, false, false},
      {R"({"returnKeyType":1})", K::Default, C::No, A::None, R::Go, false, false},
      {R"({"returnKeyType":2})", K::Default, C::No, A::None, R::Send, false, false},
      {R"({"returnKeyType":3})", K::Default, C::No, A::None, R::Search, false, false},
      {R"({"returnKeyType":5})", K::Default, C::No, A::None, R::Default, false, false},
      {R"({"autocorrection":true})", K::Default, C::Yes, A::None, R::Done, false, true},
      {R"({"autocorrection":true,"secure":true})", K::Default, C::No, A::None, R::Done, true,
       false},
      {R"({"secure":true})", K::Default, C::No, A::None, R::Done, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    show(u"", c.json);
    advance(1.0);  // a pass that waits for the keyboard takes no requests
    const auto& view = *hiddenViews().singleLineView();
    EXPECT_EQ(view.keyboardType(), c.keyboardType);
    EXPECT_EQ(view.autocorrectionType(), c.autocorrection);
    EXPECT_EQ(view.autocapitalizationType(), c.autocapitalization);
    EXPECT_EQ(view.returnKeyType(), c.returnKey);
    EXPECT_EQ(view.isSecureTextEntry(), c.secure);
    // Both sides are booleans: with shortcuts expected the groups must hold something, otherwise
    // they must be empty. Autocorrection alone brings them; with `secure` added they stay away and
    // the trait stays No.
    EXPECT_EQ(view.inputAssistantItem()->leadingBarButtonGroups().empty(), !c.shortcuts);
    EXPECT_EQ(view.inputAssistantItem()->trailingBarButtonGroups().empty(), !c.shortcuts);
  }
}

// `hasNext` gives the single-line view a Next key, but with line type 2 the return key inserts a
// line feed, so it keeps the Default label.
TEST_F(BridgeSession, ReturnKeyOfTheMultilineViewWithNewlines) {
  show(u"", R"({"lineType":2,"hasNext":true})");
  advance(0.1);
  EXPECT_EQ(hiddenViews().multilineView()->returnKeyType(), platform::ReturnKeyType::Default);
}

TEST_F(BridgeSession, ShortcutsComeBackForTheViewThatIsCurrent) {
  show(u"", R"({"lineType":1,"autocorrection":true})");
  advance(0.1);
  const auto original =
      hiddenViews().singleLineView()->inputAssistantItem()->leadingBarButtonGroups();
  EXPECT_EQ(hiddenViews().multilineView()->inputAssistantItem()->leadingBarButtonGroups(),
            original);
}

TEST_F(BridgeSession, CopiedSettingsAndTheChosenView) {
  show(u"", R"({"characterLimit":-1,"characterValidation":4,"emojisAllowed":true})");
  advance(0.1);
  // The limit is unsigned, so -1 wraps round to the largest 64-bit value.
  EXPECT_EQ(bridge().characterLimit(), UINT64_MAX);
  EXPECT_EQ(bridge().characterValidation(), 4);
  EXPECT_TRUE(bridge().emojisAllowed());
  advance(1.0);
  device().type(u"ada");
  EXPECT_EQ(viewText(), u"Ada") << "the view's edits are judged as names";

  // A non-zero autofill type wins over the line type; multiline is still recorded.
  show(u"", R"({"autofillType":2,"lineType":1})");
  // The pass has taken the request, but the reload is still under way; a longer wait could let the
  // state move on from PendingReload.
  advance(0.1);
  EXPECT_EQ(bridge().currentView()->getAutofillType(), 2);
  EXPECT_EQ(bridge().lineType(), 1);
  EXPECT_EQ(bridge().state(), KeyboardState::PendingReload);
}

TEST_F(BridgeSession, RepeatedShowForcesTextAndSelectionAgain) {
  showAndSettle(u"abc");
  device().type(u"d");
  calls();
  // The same text and configuration as the first show, while the view holds `abcd` after the
  // user's key. If the bridge dropped the request as a repeat, the `d` and the caret at 4 would
  // remain.
  show(u"abc", "{}", 1, 2);
  advance(0.2);
  EXPECT_EQ(viewText(), u"abc");
  const auto selection = device().focusedInput()->selectedTextRange();
  EXPECT_EQ(selection.start.offset, 1);
  EXPECT_EQ(selection.end.offset, 2);
  EXPECT_EQ(bridge().state(), KeyboardState::Visible) << "the keyboard never left";
}

// A configuration in the Custom mode whose rule set applies `action` to the code units from
// `first` to `last` and blocks every other.
std::string customRuleSet(int first, int last, int action) {
  const nlohmann::json inRange = {
      {"conditionOperator", 5}, {"conditionIntValue1", first}, {"conditionIntValue2", last}};
  // The braces decide the JSON shape: a list made only of pairs that start with a string becomes
  // an object, and the extra pair around the rule makes `rules` an array holding that one object.
  const nlohmann::json rules = {{"rules", {{{"conditions", {inRange}}, {"action", action}}}},
                                {"otherCharacterAction", 1}};
  // The rule set travels as a string inside the outer object, so it is dumped on its own first.
  return nlohmann::json{{"characterValidation", 8}, {"characterValidatorJSON", rules.dump()}}
      .dump();
}

// Action 0 keeps a code unit and 1 blocks it, so `a1b2` becomes `12` under the digit rule and `ab`
// under the letter rule. The third row carries no rule set: were the letter rule still in force,
// it would give `ab` and not all four units.
TEST_F(BridgeSession, EachShowRequestBringsItsOwnRuleSet) {
  struct Case {
    const char* name;
    std::string json;
    std::u16string kept;
  };
  // In turn, on one field: each request replaces the rule set of the one before.
  const Case cases[] = {
      {"digits only", customRuleSet('0', '9', 0), u"12"},
      {"small letters only", customRuleSet('a', 'z', 0), u"ab"},
      {"no rule set: everything", R"({"characterValidation":8})", u"a1b2"},
      {"digits only again", customRuleSet('0', '9', 0), u"12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(u"", c.json);
    advance(1.0);
    device().type(u"a1b2");
    EXPECT_EQ(viewText(), c.kept);
  }
}

TEST_F(BridgeSession, OutOfRangeSelectionsFromTheEngineAreHarmless) {
  show(u"abc", "{}", 7, -3);
  advance(1.0);
  EXPECT_EQ(viewText(), u"abc");
  // The widest reversed pair: its difference does not fit in 32 bits, so a length taken as end
  // minus start in that type would overflow.
  bridge().updateTextEdit(u"xyz", INT32_MAX, INT32_MIN);
  advance(0.1);
  EXPECT_EQ(viewText(), u"xyz");
  device().type(u"!");
  EXPECT_EQ(viewText().size(), 4u);
}

TEST_F(BridgeSession, KeyboardDraggedOffTheWindowHoldsTheZeroBack) {
  showAndSettle(u"");
  platform::Notification moved;
  moved.name = platform::KeyboardNotification::DidChangeFrame;
  moved.keyboardFrameEnd = {0, 844, 390, 291};  // touching the window's bottom edge only
  // Posted by hand, without the device dismissing its keyboard, so the bridge learns of the move
  // from the frame alone. None of the 291 points overlaps the window, so the current height is 0
  // at once, before the clock advances.
  platform::Environment::current().notificationCenter().post(moved);
  EXPECT_EQ(bridge().currentKeyboardHeight(), 0u);
  advance(0.5);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(bridge().lastKeyboardHeight(), 291u);
}

TEST_F(BridgeSession, AnAccessoryViewAddsToTheHeight) {
  // Set before the show, so that the first height reported already includes it. Without the 44
  // points the report would be 291 x 3 = 873.
  auto accessory = std::make_shared<platform::View>(platform::Rect{0, 0, 390, 44});
  hiddenViews().singleLineView()->setInputAccessoryView(accessory);
  show(u"", "{}");
  advance(1.0);
  EXPECT_EQ(calls(), (Calls{"show", "height:1005"}));  // (291 + 44) x 3
}

}  // namespace
}  // namespace bridge_test
