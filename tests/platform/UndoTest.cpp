// The undo history of a text input stays bounded over a long session: typing coalesces into one
// level per word or burst, and the oldest levels go beyond the limit. Undo still brings back the
// text from before each level it keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TextInputFixture.h"
#include "platform/CharacterBoundaries.h"

namespace {

using platform::UndoManager;

// Each registered action records its own number, so the list shows both which levels survive and
// that undo runs newest first. Five levels under a limit of 3 leave 5, 4 and 3.
TEST(UndoManagerTest, KeepsTheNewestLevelsUpToItsLimit) {
  std::vector<int> undone;
  UndoManager manager(3);
  for (int level = 1; level <= 5; ++level) {
    manager.registerUndo([&undone, level] { undone.push_back(level); });
  }
  EXPECT_EQ(manager.actionCount(), 3u);
  while (manager.canUndo()) manager.undo();
  EXPECT_EQ(undone, (std::vector<int>{5, 4, 3})) << "the oldest two were dropped";

  undone.clear();
  for (int level = 1; level <= 3; ++level) {
    manager.registerUndo([&undone, level] { undone.push_back(level); });
  }
  // Lowering the limit drops levels already held, again from the oldest end, which leaves level 3.
  manager.setLevelsOfUndo(1);
  EXPECT_EQ(manager.actionCount(), 1u) << "a lower limit applies at once";
  manager.undo();
  EXPECT_EQ(undone, (std::vector<int>{3}));

  // The single remaining action has just been undone, so the count starts from zero and must reach
  // exactly 500.
  manager.setLevelsOfUndo(0);
  for (int level = 0; level < 500; ++level) manager.registerUndo([] {});
  EXPECT_EQ(manager.actionCount(), 500u) << "0 means no limit";
}

class UndoTest : public platform_test::TextInputFixture {
 protected:
  // One key press per user-perceived character, as the keyboard sends them.
  void type(platform::TextInput& input, const std::u16string& keys) {
    // Splitting by character rather than by code unit makes an emoji arrive in one insertText call
    // instead of as two halves of a surrogate pair.
    for (const auto& key : platform::userPerceivedCharacters(keys)) input.insertText(key);
  }
  // Moves the queue's manual time forward, so the tests do not really wait.
  void pause(double seconds) { env().mainQueue().advance(seconds); }
};

// One editing session: the starting text, the edits, how many undo levels they should leave, and
// the text after a single undo.
struct CoalescingCase {
  const char* what;
  std::u16string initial;
  std::function<void(platform::TextInput&)> edits;
  std::size_t levels;
  std::u16string afterOneUndo;
};

// The space or line break belongs to the word it ends: "hello world" makes the levels "hello " and
// "world", so one undo leaves "hello " with its space.
TEST_F(UndoTest, TypingCoalescesPerWordOrBurstAndOneUndoRestoresTheTextBeforeIt) {
  const CoalescingCase cases[] = {
      {"a word", u"", [&](auto& in) { type(in, u"hello"); }, 1, u""},
      {"a space ends the word", u"", [&](auto& in) { type(in, u"hello world"); }, 2, u"hello "},
      {"so does a line break", u"", [&](auto& in) { type(in, u"ab\ncd"); }, 2, u"ab\n"},
      {"a pause starts a new level", u"",
       [&](auto& in) {
         type(in, u"ab");
         // Together with the 0.5 second case below, this places the pause that splits a run
         // somewhere between 0.5 and 1.5 seconds.
         pause(1.5);
         type(in, u"cd");
       },
       2, u"ab"},
      {"a short pause does not", u"",
       [&](auto& in) {
         type(in, u"ab");
         pause(0.5);
         type(in, u"cd");
       },
       1, u""},
      {"deleting what was typed continues the run", u"",
       [&](auto& in) {
         type(in, u"abc");
         in.deleteBackward();
         in.deleteBackward();
         type(in, u"x\U0001F600");
       },
       1, u""},
      {"deleting before the run brings that text back", u"abc",
       [&](auto& in) {
         // The text goes from "abc" to "a", "axy" and "ax". The deletions reach text that was
         // there before the run, so undo must restore those characters as well as remove the typed
         // ones.
         in.deleteBackward();
         in.deleteBackward();
         type(in, u"xy");
         in.deleteBackward();
       },
       1, u"abc"},
      {"a letter and the delete key, alternating, stay one level", u"",
       [&](auto& in) {
         // 4000 edits must still make one level; a level for each change of direction would
         // quickly push older history past the limit.
         for (int i = 0; i < 2000; ++i) {
           type(in, u"a");
           in.deleteBackward();
         }
         type(in, u"b");
       },
       1, u""},
      {"an edit elsewhere starts a new level", u"abcd",
       [&](auto& in) {
         type(in, u"xy");
         // Moving the caret to the start separates the two runs: the text becomes "zabcdxy", and
         // undo removes just the z.
         in.userSelect(0, 0);
         type(in, u"z");
       },
       2, u"abcdxy"},
      {"replacing a selection starts a new level", u"",
       [&](auto& in) {
         type(in, u"abc");
         // Selects all three letters, so typing x replaces them; undo must bring back the whole
         // selection.
         in.userSelect(0, 3);
         type(in, u"x");
       },
       2, u"abc"},
      {"text set from code ends the run", u"",
       [&](auto& in) {
         type(in, u"ab");
         // The same text is set again, so no character changes, yet the c that follows must not
         // join the earlier run.
         in.setText(u"ab");
         type(in, u"c");
       },
       2, u"ab"},
  };
  for (const auto& c : cases) {
    // Each case runs on both the field and the view, which must keep history alike.
    for (platform::TextInput* input : {static_cast<platform::TextInput*>(field.get()),
                                       static_cast<platform::TextInput*>(view.get())}) {
      input->setText(c.initial);
      // The inputs are reused from case to case, so older levels must be cleared after the initial
      // text is set and before the edits; otherwise they would be counted too.
      input->undoManager().removeAllActions();
      c.edits(*input);
      EXPECT_EQ(input->undoManager().actionCount(), c.levels) << c.what;
      input->undoManager().undo();
      EXPECT_EQ(input->text(), c.afterOneUndo) << c.what;
    }
  }
}

// Typing leaves three levels, "one ", "two\n" and "three", and the deletion after the pause makes
// a fourth. The first undo therefore only brings back the deleted e.
TEST_F(UndoTest, UndoingEveryLevelWalksBackWordByWord) {
  type(*view, u"one two\nthree");
  pause(2);
  view->deleteBackward();
  const std::u16string expected[] = {u"one two\nthree", u"one two\n", u"one ", u""};
  for (const auto& text : expected) {
    ASSERT_TRUE(view->undoManager().canUndo());
    view->undoManager().undo();
    EXPECT_EQ(view->text(), text);
  }
  EXPECT_FALSE(view->undoManager().canUndo());
}

TEST_F(UndoTest, ALongSessionKeepsTheNewestWordsAndDropsTheOldest) {
  const std::size_t limit = field->undoManager().levelsOfUndo();
  // Stops here if the limit is 0, which means unlimited and would make the counts below
  // meaningless.
  ASSERT_GT(limit, 0u) << "a text input's history is bounded";
  std::vector<std::u16string> textBefore;  // before each word
  for (std::size_t word = 0; word < limit + 50; ++word) {
    textBefore.push_back(field->text());
    // The trailing space closes the level, so each pass through the loop adds exactly one.
    type(*field, u"w" + std::u16string(1, static_cast<char16_t>(u'a' + word % 26)) + u" ");
  }
  EXPECT_EQ(field->undoManager().actionCount(), limit);
  while (field->undoManager().canUndo()) field->undoManager().undo();
  // With levels numbered from 0, the newest ones kept start at 50, and undoing that one restores
  // the text from before word 50.
  EXPECT_EQ(field->text(), textBefore[50]) << "the 50 oldest words cannot be undone";
}

}  // namespace
