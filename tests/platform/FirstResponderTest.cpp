/*
 * Checks how the focus moves between text inputs and what is raised on the way. The fixture's
 * recorder collects editing events and keyboard host changes as lines of text in the order they
 * happen, and take() hands over those since the last take. Many tests call take() after their
 * preparation, so that the next comparison holds only the step being checked. The order within a
 * list matters as much as its contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextInputFixture.h"

namespace {

using Lines = std::vector<std::string>;

class FirstResponderTest : public platform_test::TextInputFixture {};

// Giving up a focus that was never held still counts as success, and none of the calls leaves a
// line.
TEST_F(FirstResponderTest, OnlyAnInputInAWindowTakesTheFocus) {
  platform::TextField loose;
  recorder->name(loose, "loose");
  EXPECT_FALSE(loose.canBecomeFirstResponder());
  EXPECT_FALSE(loose.becomeFirstResponder());
  EXPECT_FALSE(loose.isFirstResponder());
  EXPECT_TRUE(loose.resignFirstResponder());
  EXPECT_EQ(recorder->take(), Lines{});
}

TEST_F(FirstResponderTest, BeginAndEndEditingAroundTheKeyboardHost) {
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_EQ(window->firstResponder(), field.get());
  // Taking the focus begins editing before the host hears of it. Giving it up runs the other way
  // round: the host first, then the end of editing.
  EXPECT_EQ(recorder->take(), (Lines{"begin field", "host none->field"}));

  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(recorder->take(), Lines{}) << "already focused: nothing raised";

  EXPECT_TRUE(field->resignFirstResponder());
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(window->firstResponder(), nullptr);
  EXPECT_EQ(recorder->take(), (Lines{"host field->none", "end field"}));
}

TEST_F(FirstResponderTest, OneFirstResponderPerWindow) {
  field->becomeFirstResponder();
  recorder->take();
  view->becomeFirstResponder();
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_TRUE(view->isFirstResponder());
  // A switch reaches the host once, as field->view, after both editing events. It does not pass
  // through "none".
  EXPECT_EQ(recorder->take(), (Lines{"end field", "begin view", "host field->view"}));

  // Another window keeps its own first responder.
  auto other = std::make_shared<platform::Window>();
  auto elsewhere = std::make_shared<platform::TextField>();
  other->addSubview(elsewhere);
  elsewhere->becomeFirstResponder();
  EXPECT_TRUE(view->isFirstResponder());
  EXPECT_TRUE(elsewhere->isFirstResponder());
}

// The view removed is the input's parent, not the input itself, so the whole subtree has to be
// looked at for the focus. The events are the same as for an ordinary resign.
TEST_F(FirstResponderTest, TheFocusedInputResignsWhenTakenOutOfTheWindow) {
  auto holder = std::make_shared<platform::View>();
  auto inner = std::make_shared<platform::TextField>();
  recorder->watch(*inner, "inner");
  holder->addSubview(inner);
  window->addSubview(holder);
  inner->becomeFirstResponder();
  recorder->take();

  holder->removeFromSuperview();
  EXPECT_FALSE(inner->isFirstResponder());
  EXPECT_EQ(window->firstResponder(), nullptr);
  EXPECT_EQ(recorder->take(), (Lines{"host inner->none", "end inner"}));
}

TEST_F(FirstResponderTest, ReloadReachesTheKeyboardHostOnlyWithTheFocus) {
  view->reloadInputViews();
  EXPECT_EQ(recorder->take(), Lines{});
  view->becomeFirstResponder();
  recorder->take();
  view->reloadInputViews();
  EXPECT_EQ(recorder->take(), (Lines{"reload view"}));
}

TEST_F(FirstResponderTest, TouchesOnAPlainInputFocusSelectAndPlaceTheCaret) {
  field->setText(u"hello");
  // Starts from a selection that is neither the caret at the end nor the whole text, so both
  // results below must come from the touches.
  field->userSelect(1, 2);
  field->touchesBegan({{}}, nullptr);
  EXPECT_TRUE(field->isFirstResponder());
  field->touchesEnded({{}}, nullptr);
  // "hello" has five code units, so a tap puts the caret at 5, behind the last one.
  EXPECT_EQ(field->selectedTextRange(), (platform::TextRange{{5}, {5}})) << "a tap";

  // The move between began and ended makes this a drag, which selects the whole text from 0 to 5.
  field->touchesBegan({{}}, nullptr);
  field->touchesMoved({{}}, nullptr);
  field->touchesEnded({{}}, nullptr);
  EXPECT_EQ(field->selectedTextRange(), (platform::TextRange{{0}, {5}})) << "a drag";

  // None of the touches above draws; the count goes up only with drawRect.
  EXPECT_EQ(field->drawCount(), 0);
  field->drawRect(field->bounds());
  EXPECT_EQ(field->drawCount(), 1);
}

}  // namespace
