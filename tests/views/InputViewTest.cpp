/*
 * Exercises the single-line and multi-line views through the interface they share, then checks the
 * result on the platform text input that each of them also is. The fixture's both() supplies the
 * two faces of each view, so one loop body sets through one and reads through the other. A shared
 * listener logs delegate, action and host calls, and take() empties that log, which lets a test
 * assert the exact notices since the previous take, including none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewsFixture.h"

namespace {

using platform::TextRange;
using Lines = std::vector<std::string>;

class InputViewTest : public views_test::ViewsFixture {};

// Building from a frame and building from an archive must end in the same state: autofill type 0
// and no delegate, with the archived frame and text carried over.
TEST_F(InputViewTest, BothInitialisersGiveAutofillTypeZero) {
  EXPECT_EQ(single->getAutofillType(), 0);
  const platform::Coder archive{{1, 2, 30, 40}, u"archived"};
  NKBSingleLineView fromArchive(archive);
  EXPECT_EQ(fromArchive.autofillType(), 0);
  EXPECT_EQ(fromArchive.getAutofillType(), 0);
  EXPECT_EQ(fromArchive.frame(), archive.frame);
  EXPECT_EQ(fromArchive.getText(), u"archived");
  EXPECT_EQ(fromArchive.myDelegate(), nullptr);

  NKBMultilineView multiFromArchive(archive);
  EXPECT_EQ(multiFromArchive.getText(), u"archived");
  EXPECT_EQ(multiFromArchive.getAutofillType(), 0);

  // Traits stay at the text input's defaults until someone sets them.
  EXPECT_EQ(single->keyboardType(), platform::TextField().keyboardType());
  // Expected traits come from a freshly built text field rather than from literals, so the check
  // follows the platform's defaults.
  EXPECT_EQ(single->autocapitalizationType(), platform::TextField().autocapitalizationType());
}

// The 7 is stored on the single-line view; the multi-line view, left untouched, keeps answering 0
// through the same getter.
TEST_F(InputViewTest, AutofillTypeIsTheFieldsOnTheSingleLineViewOnly) {
  single->setAutofillType(7);
  EXPECT_EQ(single->getAutofillType(), 7);
  EXPECT_EQ(single->autofillType(), 7);
  EXPECT_EQ(multi->getAutofillType(), 0);
}

// Values go in as enumerators and come back compared with plain numbers, which pins the numeric
// values too: EmailAddress must stay 7 and Words must stay 1.
TEST_F(InputViewTest, TraitsSetThroughTheViewReadBackFromTheTextInput) {
  for (auto [name, view, input] : both()) {
    view->changeKeyboardType(platform::KeyboardType::EmailAddress);
    view->changeAutocorrectionType(platform::TextAutocorrectionType::Yes);
    view->changeSecureTextEntry(true);
    view->changeAutocapitalizationType(platform::TextAutocapitalizationType::Words);
    view->changeReturnKeyType(platform::ReturnKeyType::Send);
    EXPECT_EQ(input->keyboardType(), 7) << name;
    EXPECT_EQ(input->autocorrectionType(), 2) << name;
    EXPECT_TRUE(input->isSecureTextEntry()) << name;
    EXPECT_EQ(input->autocapitalizationType(), 1) << name;
    EXPECT_EQ(input->returnKeyType(), 7) << name;
    view->changeSecureTextEntry(false);
    EXPECT_FALSE(input->isSecureTextEntry()) << name;
  }
}

// A missing text counts as an empty one. Neither replacement may leave an undo step behind.
TEST_F(InputViewTest, ChangeTextReplacesTheTextWithoutAnyNotice) {
  for (auto [name, view, input] : both()) {
    view->changeText(u"a\U0001F600b");
    EXPECT_EQ(view->getText(), u"a\U0001F600b") << name;
    view->changeText(std::nullopt);
    EXPECT_EQ(view->getText(), u"") << name;
    EXPECT_EQ(input->undoManager().actionCount(), 0u) << name;
  }
  // Taken after the loop, so this covers both replacements on both views.
  EXPECT_EQ(listener->take(), Lines{});
}

// Offsets are UTF-16 code units; the expected range is in ascending order even when start and end
// are not.
struct SelectionCase {
  std::int32_t start, end;
  TextRange expected;
};

// The units lie at a = 0, the pair = 1 and 2, b = 3, c = 4, so 5 is the last valid offset and 1 to
// 3 covers the pair.
TEST_F(InputViewTest, ChangeSelectionCountsCodeUnitsFromTheBeginning) {
  // Five code units: "a", a surrogate pair, "b", "c".
  const std::u16string text = u"a\U0001F600bc";
  ASSERT_EQ(text.size(), 5u);
  const SelectionCase cases[] = {
      {3, 3, {{3}, {3}}},  // caret after the third code unit
      {0, 5, {{0}, {5}}},  // the whole text
      {1, 3, {{1}, {3}}},  // exactly the surrogate pair
      {2, 2, {{2}, {2}}},  // between the halves: passed on unchecked
      {4, 1, {{1}, {4}}},  // start after end: the text input orders them
  };
  for (auto [name, view, input] : both()) {
    view->changeText(text);
    for (const auto& c : cases) {
      view->changeSelection(c.start, c.end);
      EXPECT_EQ(input->selectedTextRange(), c.expected) << name << " " << c.start << "," << c.end;
    }
  }
  EXPECT_EQ(listener->take(), Lines{});
}

// A request with either end outside 0 to 5 is dropped whole, not clamped: clamping -1 to 2 would
// give 0 to 2, yet the earlier 1 to 2 must survive.
TEST_F(InputViewTest, ChangeSelectionOutsideTheTextLeavesTheSelectionAlone) {
  for (auto [name, view, input] : both()) {
    view->changeText(u"hello");
    view->changeSelection(1, 2);
    for (auto [start, end] :
         {std::pair{-1, 2}, std::pair{0, 6}, std::pair{6, 6}, std::pair{INT32_MIN, INT32_MAX}}) {
      view->changeSelection(start, end);
      EXPECT_EQ(input->selectedTextRange(), (TextRange{{1}, {2}})) << name << " " << start;
    }
  }
}

// The order of notices matters: on gaining focus the delegate hears "begin" before the host hears
// "focus", and on losing it the host comes first and "end" last.
TEST_F(InputViewTest, FocusRequestsAndReloadReachThePlatform) {
  for (auto [name, view, input] : both()) {
    view->requestFocus();
    EXPECT_TRUE(input->isFirstResponder()) << name;
    view->refreshInputViews();
    view->loseFocus();
    EXPECT_FALSE(input->isFirstResponder()) << name;
    EXPECT_EQ(listener->take(), (Lines{"begin", "focus", "reload", "focus", "end"})) << name;
  }

  // A view outside any window cannot take the focus; the request says nothing.
  NKBSingleLineView loose(platform::Rect{0, 0, 10, 10});
  loose.requestFocus();
  EXPECT_FALSE(loose.isFirstResponder());
}

// Pointer equality is the point here: the view must hand out the text input's own objects, so a
// bar set on the input is the one the view returns.
TEST_F(InputViewTest, ShortcutAndAccessoryViewAreTheTextInputs) {
  for (auto [name, view, input] : both()) {
    auto item = view->getShortcut();
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item, input->inputAssistantItem()) << name;
    EXPECT_FALSE(item->leadingBarButtonGroups().empty()) << name;
    EXPECT_FALSE(item->trailingBarButtonGroups().empty()) << name;
    EXPECT_EQ(view->getAccesoryView(), nullptr) << name;
    auto bar = std::make_shared<platform::View>(platform::Rect{0, 0, 390, 44});
    input->setInputAccessoryView(bar);
    EXPECT_EQ(view->getAccesoryView(), bar) << name;
  }
}

TEST_F(InputViewTest, HashCodeIsStableDistinctAndTheOneDelegatesSee) {
  EXPECT_EQ(single->getHashCode(), single->getHashCode());
  EXPECT_EQ(multi->getHashCode(), multi->getHashCode());
  EXPECT_NE(single->getHashCode(), multi->getHashCode());
  NKBSingleLineView autofill(platform::Rect{-500, -100, 250, 50});
  EXPECT_NE(autofill.getHashCode(), single->getHashCode());

  single->insertText(u"x");
  multi->insertText(u"y");
  // Each insertion asks the delegate once, and the listener records the sender's hash there, so
  // the order follows the two insertions.
  EXPECT_EQ(listener->hashesSeen,
            (std::vector<std::uint64_t>{single->getHashCode(), multi->getHashCode()}));
}

}  // namespace
