/*
 * Checks what the two views do when the platform calls them: backspace, touches and drawing.
 * Events enter through the text input, while text, selection and focus are prepared through the
 * shared view interface. The listener's log then shows which notices came out and in what order,
 * with "should" and "changed" marking an edit and "delete" the view's own notice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"

namespace {

using platform::TextRange;
using Lines = std::vector<std::string>;

class ViewBehaviourTest : public views_test::ViewsFixture {};

TEST_F(ViewBehaviourTest, BackspaceOnAnEmptyViewStillTellsTheDelegateOnce) {
  for (auto [name, view, input] : both()) {
    input->deleteBackward();
    EXPECT_EQ(view->getText(), u"") << name;
    EXPECT_EQ(listener->take(), (Lines{"delete"})) << name << ": no edit, one notice";
  }
}

TEST_F(ViewBehaviourTest, BackspaceDeletesThroughTheBaseFirstThenTellsTheDelegate) {
  for (auto [name, view, input] : both()) {
    view->changeText(u"ab\U0001F600cd");
    // The units are a = 0, b = 1, the pair = 2 and 3, c = 4, d = 5. Selecting 1 to 4 removes b and
    // the pair, leaving "acd" with the caret at 1.
    view->changeSelection(1, 4);
    input->deleteBackward();
    EXPECT_EQ(view->getText(), u"acd") << name;
    EXPECT_EQ(input->selectedTextRange(), (TextRange{{1}, {1}})) << name;
    EXPECT_EQ(listener->take(), (Lines{"should", "changed", "delete"})) << name;

    // A caret after a surrogate pair: the whole pair goes.
    view->changeText(u"x\U0001F600");
    // This relies on changeText leaving the caret at the end, offset 3; one backspace then removes
    // two code units.
    input->deleteBackward();
    EXPECT_EQ(view->getText(), u"x") << name;
    EXPECT_EQ(listener->take(), (Lines{"should", "changed", "delete"})) << name;
  }
}

// Clearing the views' own delegate silences "delete" alone; the edit notices travel by the
// platform delegate and the editing-changed action.
TEST_F(ViewBehaviourTest, BackspaceWithoutMyDelegateStillDeletes) {
  single->setMyDelegate(nullptr);
  multi->setMyDelegate(nullptr);
  for (auto [name, view, input] : both()) {
    view->changeText(u"ab");
    input->deleteBackward();
    EXPECT_EQ(view->getText(), u"a") << name;
    EXPECT_EQ(listener->take(), (Lines{"should", "changed"})) << name;
  }
}

TEST_F(ViewBehaviourTest, TouchesChangeNeitherTextNorSelectionNorFocus) {
  for (auto [name, view, input] : both()) {
    view->changeText(u"hello");
    view->changeSelection(1, 3);
    const std::vector<platform::Touch> tap{{{5, 5}}};
    const platform::Event event{1.0};
    input->touchesBegan(tap, &event);
    input->touchesMoved(tap, &event);
    input->touchesEnded(tap, &event);
    EXPECT_EQ(view->getText(), u"hello") << name;
    EXPECT_EQ(input->selectedTextRange(), (TextRange{{1}, {3}})) << name;
    EXPECT_FALSE(input->isFirstResponder()) << name;

    // Nor do they take the focus away from a focused view or move its caret.
    view->requestFocus();
    input->touchesBegan(tap, &event);
    input->touchesEnded(tap, &event);
    EXPECT_TRUE(input->isFirstResponder()) << name;
    EXPECT_EQ(input->selectedTextRange(), (TextRange{{1}, {3}})) << name;
    view->loseFocus();
  }
  // Each view adds begin, focus, focus, end from its explicit focus request and release, so the
  // touches contributed nothing.
  EXPECT_EQ(listener->take(),
            (Lines{"begin", "focus", "focus", "end", "begin", "focus", "focus", "end"}));
}

TEST_F(ViewBehaviourTest, DrawingDrawsNothing) {
  for (auto [name, view, input] : both()) {
    view->changeText(u"secret");
    input->drawRect(input->bounds());
    EXPECT_EQ(input->drawCount(), 0) << name << ": the text input's own drawing never ran";
  }
}

}  // namespace
