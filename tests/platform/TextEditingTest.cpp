/*
 * Checks the two ways text changes in a field or view: from code, which raises no notice, and as a
 * user edit, which asks the delegate, applies the change and then notifies. Deleting and undo
 * build on the user edits. The fixture's recorder supplies the expected lines and its allowEdits
 * flag plays the refusing delegate. Tests call take() before the step they check, so lines from
 * the setup don't mix in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextInputFixture.h"

namespace {

using platform::Range;
using platform::TextRange;
using Lines = std::vector<std::string>;

class TextEditingTest : public platform_test::TextInputFixture {};

TEST_F(TextEditingTest, TextAndSelectionSetFromCodeRaiseNoNotice) {
  field->becomeFirstResponder();
  // Taking the focus writes lines of its own, which must go before the silent calls are checked.
  recorder->take();
  field->setText(u"abc");
  field->setSelectedTextRange(TextRange{{0}, {1}});
  view->setText(u"abc");
  view->setSelectedRange({1, 1});
  EXPECT_EQ(recorder->take(), Lines{});
  // Text set from code can't be undone: no action is registered for it.
  EXPECT_EQ(field->undoManager().actionCount(), 0u);
}

TEST_F(TextEditingTest, UserEditAsksFirstThenAppliesThenNotifies) {
  field->setText(u"ac");
  // Length 0 makes this a pure insertion at 1, so the caret ends at 1 + 1 = 2.
  EXPECT_TRUE(field->userReplace({1, 0}, u"b"));
  EXPECT_EQ(recorder->take(), (Lines{"should field {1,0} 1 units", "changed field"}));
  EXPECT_EQ(field->text(), u"abc");
  EXPECT_EQ(field->selectedTextRange(), (TextRange{{2}, {2}})) << "caret after the insertion";

  view->setText(u"abc");
  // The emoji is a surrogate pair, so the line says 2 units and the caret lands at 2.
  EXPECT_TRUE(view->userReplace({0, 3}, u"\U0001F600"));
  EXPECT_EQ(recorder->take(), (Lines{"should view {0,3} 2 units", "changed view"}));
  EXPECT_EQ(view->text(), u"\U0001F600");
  EXPECT_EQ(view->selectedRange(), (Range{2, 0}));
}

TEST_F(TextEditingTest, TheDelegateSeesTheTextBeforeTheEdit) {
  struct Peek : platform::TextFieldDelegate {
    std::u16string seen;
    bool shouldChangeCharactersInRange(platform::TextField& f, Range,
                                       const std::u16string&) override {
      seen = f.text();
      return true;
    }
  } peek;
  // Takes the recorder's place as delegate, so the question comes here and the text can be read
  // while it is asked.
  field->setDelegate(&peek);
  field->setText(u"old");
  field->insertText(u"!");
  EXPECT_EQ(peek.seen, u"old");
  EXPECT_EQ(field->text(), u"old!");
}

TEST_F(TextEditingTest, RefusedOrMisplacedEditsChangeNothing) {
  field->setText(u"abc");
  recorder->allowEdits = false;
  EXPECT_FALSE(field->userReplace({0, 1}, u"x"));
  EXPECT_EQ(recorder->take(), (Lines{"should field {0,1} 1 units"}));

  recorder->allowEdits = true;
  // In turn: a negative start, a start past the end at 3, an end at 2 + 2 = 4, and a negative
  // length. Each fails before the delegate is asked.
  for (Range bad : {Range{-1, 0}, Range{4, 0}, Range{2, 2}, Range{0, -1}}) {
    EXPECT_FALSE(field->userReplace(bad, u"x"));
  }
  EXPECT_EQ(recorder->take(), Lines{}) << "no question for a range outside the text";
  EXPECT_EQ(field->text(), u"abc");
  EXPECT_EQ(field->undoManager().actionCount(), 0u);
}

TEST_F(TextEditingTest, InsertTextReplacesTheSelection) {
  field->setText(u"hello");
  // The ends come in reverse order and are sorted: 1 to 4 is location 1, length 3, the "ell".
  field->userSelect(4, 1);
  field->insertText(u"EL");
  EXPECT_EQ(recorder->take(), (Lines{"should field {1,3} 2 units", "changed field"}));
  EXPECT_EQ(field->text(), u"hELo");
}

// The selection is given as two offsets, while the expected lines hold location and length.
struct DeleteCase {
  const char* what;
  std::u16string text;
  int selectionStart, selectionEnd;
  std::u16string expected;
  Lines lines;
};

TEST_F(TextEditingTest, DeleteBackwardRemovesTheSelectionOrOneUserPerceivedCharacter) {
  // With nothing before the caret no question is asked at all. Otherwise the range is counted in
  // code units but covers a whole character: the flag after "x" is {1,4}, and the "e" with its
  // accent is {3,2}.
  const DeleteCase cases[] = {
      {"empty", u"", 0, 0, u"", {}},
      {"caret at start", u"ab", 0, 0, u"ab", {}},
      {"one unit", u"ab", 2, 2, u"a", {"should view {1,1} 0 units", "changed view"}},
      {"selection", u"abcd", 1, 3, u"ad", {"should view {1,2} 0 units", "changed view"}},
      {"surrogate pair", u"a\U0001F600", 3, 3, u"a", {"should view {1,2} 0 units", "changed view"}},
      {"flag", u"x\U0001F1EB\U0001F1F7", 5, 5, u"x", {"should view {1,4} 0 units", "changed view"}},
      {"combining accent",
       u"cafe\u0301",
       5,
       5,
       u"caf",
       {"should view {3,2} 0 units", "changed view"}},
      {"middle of text",
       u"a\U0001F600b",
       3,
       3,
       u"ab",
       {"should view {1,2} 0 units", "changed view"}},
  };
  for (const auto& c : cases) {
    view->setText(c.text);
    view->userSelect(c.selectionStart, c.selectionEnd);
    // Clears the list so that only the deletion is compared.
    recorder->take();
    view->deleteBackward();
    EXPECT_EQ(view->text(), c.expected) << c.what;
    EXPECT_EQ(recorder->take(), c.lines) << c.what;
  }
}

TEST_F(TextEditingTest, DeleteBackwardOnAFieldFiresEditingChanged) {
  field->setText(u"ab");
  field->deleteBackward();
  EXPECT_EQ(recorder->take(), (Lines{"should field {1,1} 0 units", "changed field"}));
}

TEST_F(TextEditingTest, UndoRevertsAUserEditAndFailsOnTextReplacedFromCode) {
  field->setText(u"ab");
  field->insertText(u"cd");
  ASSERT_EQ(field->undoManager().actionCount(), 1u);
  recorder->take();
  // Undo fires the change notice but asks no "should" question, so a delegate can't refuse it.
  field->undoManager().undo();
  EXPECT_EQ(field->text(), u"ab");
  EXPECT_EQ(recorder->take(), (Lines{"changed field"}));
  EXPECT_FALSE(field->undoManager().canUndo());

  // An edit's undo holds its range: after the text was shortened from code it no longer fits.
  field->insertText(u"cd");
  // Setting text leaves the registered undo in place; only its range stops fitting.
  field->setText(u"");
  // The failed undo throws without touching the text, and its action is used up all the same: the
  // count below is 0.
  EXPECT_THROW(field->undoManager().undo(), platform::RangeException);
  EXPECT_EQ(field->text(), u"");
  EXPECT_EQ(field->undoManager().actionCount(), 0u);

  field->insertText(u"x");
  field->insertText(u"y");
  field->undoManager().removeAllActions();
  EXPECT_EQ(field->undoManager().actionCount(), 0u);
  // With no actions left, undo does nothing and does not throw.
  field->undoManager().undo();
  EXPECT_EQ(field->text(), u"xy");
}

}  // namespace
