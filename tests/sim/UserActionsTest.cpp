/*
 * Tests the actions that a simulated user performs on the focused input: typing, pasting, return,
 * delete, selecting and dismissing, plus autofill, which finds its input by content type instead.
 * An edit first asks the delegate with a range and a replacement, then changes the text and raises
 * a change notice; `log_` records both, so the tests can check the questions and their order.
 * Ranges count UTF-16 code units, not characters. Setup through `setText()` raises no events, and
 * `focusAndSettle()` clears the log before the action under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/TextInputTraits.h"
#include "tests/sim/SimFixture.h"

namespace sim_test {
namespace {

using platform::Range;
using Names = std::vector<std::string>;

class UserActionsTest : public SimTest {};

struct Typing {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::u16string text;
  // The text cut into key presses; joined together they must give `text` again.
  std::vector<std::u16string> presses;
};

class TypingTest : public SimTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(TypingTest, OneQuestionPerUserPerceivedCharacter) {
  const Typing& t = GetParam();
  focusAndSettle(*field_);
  EXPECT_TRUE(device_->type(t.text));

  std::vector<Question> expected;
  Names events;
  std::int64_t caret = 0;
  for (const std::u16string& press : t.presses) {
    expected.push_back({"field", Range{caret, 0}, press});
    events.insert(events.end(), {"field should-change", "field changed"});
    // The caret moves by code units: in the Combining case the first press is two units long, so
    // "x" is asked for at {2, 0}.
    caret += static_cast<std::int64_t>(press.size());
  }
  EXPECT_EQ(log_.questions, expected);
  EXPECT_EQ(log_.events, events);
  EXPECT_EQ(field_->text(), t.text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TypingTest,
    ::testing::Values(Typing{"Ascii", u"ab", {u"a", u"b"}},
                      // U+1F600, a surrogate pair: one press with both code units.
                      Typing{"Emoji", u"a\U0001F600", {u"a", u"\U0001F600"}},
                      // Two regional indicators make one flag.
                      Typing{"Flag", u"\U0001F1EB\U0001F1F7", {u"\U0001F1EB\U0001F1F7"}},
                      // A skin-tone modifier and a joined family stay with their base.
                      Typing{"Modified", u"\U0001F44D\U0001F3FD", {u"\U0001F44D\U0001F3FD"}},
                      Typing{"Family",
                             u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                             {u"\U0001F468\u200D\U0001F469\u200D\U0001F467"}},
                      // A base letter with a combining accent.
                      Typing{"Combining", u"e\u0301x", {u"e\u0301", u"x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserActionsTest, TypingReplacesTheSelectionWithTheFirstPress) {
  field_->setText(u"hello");
  focusAndSettle(*field_);
  // Selects "ell", units 1 to 4. The first press replaces it, giving "hao" with the caret at 2,
  // and the second press is a plain insertion there.
  ASSERT_TRUE(device_->select(1, 4));
  device_->type(u"ab");
  EXPECT_EQ(log_.questions,
            (std::vector<Question>{{"field", Range{1, 3}, u"a"}, {"field", Range{2, 0}, u"b"}}));
  EXPECT_EQ(field_->text(), u"habo");
}

TEST_F(UserActionsTest, SettingTextFromCodeRaisesNoEditNotice) {
  focusAndSettle(*field_);
  field_->setText(u"from code");
  view_->setText(u"from code");
  EXPECT_TRUE(log_.events.empty());
}

TEST_F(UserActionsTest, PasteIsOneEdit) {
  focusAndSettle(*view_);
  // The line break and the emoji do not split the paste: one question carries the whole string.
  EXPECT_TRUE(device_->paste(u"one\ntwo \U0001F600"));
  EXPECT_EQ(log_.questions, (std::vector<Question>{{"view", Range{0, 0}, u"one\ntwo \U0001F600"}}));
  EXPECT_EQ(log_.events, (Names{"view should-change", "view changed"}));
}

TEST_F(UserActionsTest, ReturnAsksForExactlyALineFeedInBothKindsOfInput) {
  field_->setText(u"ab");
  focusAndSettle(*field_);
  // Puts the caret between the letters, so the field's question is at 1. The view is left alone
  // after `setText()`, whose caret sits at the end, so its question is at 2.
  device_->select(1, 1);
  EXPECT_TRUE(device_->pressReturn());
  view_->setText(u"cd");
  view_->becomeFirstResponder();
  EXPECT_TRUE(device_->pressReturn());
  EXPECT_EQ(log_.questions,
            (std::vector<Question>{{"field", Range{1, 0}, u"\n"}, {"view", Range{2, 0}, u"\n"}}));
}

TEST_F(UserActionsTest, DeleteRemovesAWholeSurrogatePairOrFlag) {
  field_->setText(u"a\U0001F600");
  focusAndSettle(*field_);
  EXPECT_TRUE(device_->pressDelete());
  // Setting the text moves the caret back to the end. The flag is two surrogate pairs, so the one
  // press covers four units, {1, 4}, and leaves "b".
  field_->setText(u"b\U0001F1EB\U0001F1F7");
  device_->pressDelete();
  EXPECT_EQ(log_.questions,
            (std::vector<Question>{{"field", Range{1, 2}, u""}, {"field", Range{1, 4}, u""}}));
  EXPECT_EQ(field_->text(), u"b");
}

TEST_F(UserActionsTest, DeleteRunsTheInputsOwnDeleteBackward) {
  // The hidden views override deleteBackward to report each press after the base deletion.
  struct CountingField : platform::TextField {
    using TextField::TextField;
    int presses = 0;
    void deleteBackward() override {
      TextField::deleteBackward();
      ++presses;
    }
  };
  auto counting = std::make_shared<CountingField>(platform::Rect{0, 100, 200, 40});
  device_->window()->addSubview(counting);
  counting->becomeFirstResponder();
  // The field is empty, so this also shows that a press reaches the override when there is nothing
  // to delete.
  device_->pressDelete();
  device_->pressDelete();
  EXPECT_EQ(counting->presses, 2);
}

TEST_F(UserActionsTest, SelectIsClampedOrderedAndSilent) {
  field_->setText(u"hello");
  focusAndSettle(*field_);
  // 9 is cut to the text's length, 5, and the ends are swapped, which gives 2 to 5.
  EXPECT_TRUE(device_->select(9, 2));
  EXPECT_EQ(field_->selectedTextRange(), (platform::TextRange{{2}, {5}}));
  EXPECT_TRUE(log_.events.empty());
}

TEST_F(UserActionsTest, DismissEndsEditingThenHidesTheKeyboard) {
  focusAndSettle(*field_);
  EXPECT_TRUE(device_->dismissKeyboard());
  // The hide is posted within the dismissal itself, before the clock is advanced. A bare
  // `resignFirstResponder()` leaves it to the next main-queue turn.
  EXPECT_EQ(log_.events, (Names{"field end", "KeyboardWillHide"}));
  EXPECT_FALSE(field_->isFirstResponder());
  device_->advance(1.0);
  EXPECT_EQ(log_.events,
            (Names{"field end", "KeyboardWillHide", "KeyboardDidChangeFrame", "KeyboardDidHide"}));
}

TEST_F(UserActionsTest, AutofillFillsTheInputWithThatContentTypeAsOneEdit) {
  field_->setTextContentType(std::string(platform::TextContentType::Username));
  field_->setText(u"old");
  // The view has the focus, not the field to be filled, so autofill must find its target by
  // content type.
  focusAndSettle(*view_);

  EXPECT_TRUE(device_->autofill(platform::TextContentType::Username, u"alice \U0001F600"));
  // The old text is replaced as a whole: the range covers all three units of "old".
  EXPECT_EQ(log_.questions, (std::vector<Question>{{"field", Range{0, 3}, u"alice \U0001F600"}}));
  EXPECT_EQ(log_.events, (Names{"field should-change", "field changed"}));
  EXPECT_EQ(field_->text(), u"alice \U0001F600");
  EXPECT_TRUE(view_->isFirstResponder()) << "autofill moves no focus";

  // No input here has the Password type, so nothing is filled and the call says so.
  EXPECT_FALSE(device_->autofill(platform::TextContentType::Password, u"secret"));
}

TEST_F(UserActionsTest, AutofillFindsInputsDeepInTheViewTree) {
  auto container = std::make_shared<platform::View>(platform::Rect{0, 200, 300, 300});
  auto nested = std::make_shared<platform::TextField>(platform::Rect{0, 0, 100, 40});
  nested->setTextContentType(std::string(platform::TextContentType::OneTimeCode));
  // The field is a grandchild of the window, so a search of the window's direct children would
  // miss it.
  container->addSubview(nested);
  device_->window()->addSubview(container);
  EXPECT_TRUE(device_->autofill(platform::TextContentType::OneTimeCode, u"123456"));
  EXPECT_EQ(nested->text(), u"123456");
}

TEST_F(UserActionsTest, ActionsWithoutAFocusedInputDoNothing) {
  field_->setText(u"kept");
  const std::vector<std::pair<const char*, std::function<bool()>>> actions = {
      {"type", [&] { return device_->type(u"x"); }},
      {"paste", [&] { return device_->paste(u"x"); }},
      {"return", [&] { return device_->pressReturn(); }},
      {"delete", [&] { return device_->pressDelete(); }},
      {"select", [&] { return device_->select(0, 1); }},
      {"dismiss", [&] { return device_->dismissKeyboard(); }},
  };
  // Each action reports failure by its return value and must not throw or fall back to an
  // unfocused input.
  for (const auto& [name, action] : actions) EXPECT_FALSE(action()) << name;
  device_->advance(1.0);
  EXPECT_TRUE(log_.events.empty());
  EXPECT_EQ(field_->text(), u"kept");
}

TEST_F(UserActionsTest, TypingOrPastingNothingDoesNothing) {
  field_->setText(u"ab");
  focusAndSettle(*field_);
  // With everything selected, an empty string treated as an edit would delete the text, so "ab"
  // staying in place is the real check.
  device_->select(0, 2);
  EXPECT_FALSE(device_->type(u""));
  EXPECT_FALSE(device_->paste(u""));
  EXPECT_TRUE(log_.events.empty());
  EXPECT_EQ(field_->text(), u"ab");
}

TEST_F(UserActionsTest, TypingFollowsTheFocusWhenADelegateMovesIt) {
  // A delegate that moves the focus to the text view once the field has its first character.
  struct Mover : EventLog {
    platform::TextView* next = nullptr;
    bool shouldChangeCharactersInRange(platform::TextField& field, Range range,
                                       const std::u16string& replacement) override {
      // The field is empty for "a", which is accepted. For "b" it is not, so the focus moves and
      // the press is refused; "b" is lost, and "c" goes to the view.
      if (!field.text().empty()) {
        next->becomeFirstResponder();
        return false;
      }
      return EventLog::shouldChangeCharactersInRange(field, range, replacement);
    }
  } mover;
  mover.next = view_.get();
  field_->setDelegate(&mover);
  focusAndSettle(*field_);
  device_->type(u"abc");
  EXPECT_EQ(field_->text(), u"a");
  EXPECT_EQ(view_->text(), u"c");
  // `mover` is a local of this test, while the field lives on in the window, so the pointer must
  // be dropped before the body ends.
  field_->setDelegate(nullptr);
}

}  // namespace
}  // namespace sim_test
