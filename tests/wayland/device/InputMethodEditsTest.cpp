// The input method's edits of one `done`, applied to a focused field through the toolkit's
// user-edit path: deletions in bytes, commits, preedit as marked text and its commit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "platform/wayland/InputMethodEdits.h"

namespace {

using platform::Range;
using platform::TextRange;
using platform::wayland::applyInputMethodEdits;
using platform::wayland::InputMethodEdits;

// Records each question the field asks its delegate, and refuses digits typed outside a
// composition, as the bridge's validator would (marked text it judges at the commit).
struct Delegate : platform::TextFieldDelegate {
  std::vector<std::u16string> asked;
  bool shouldChangeCharactersInRange(platform::TextField& field, Range,
                                     const std::u16string& replacement) override {
    asked.push_back(replacement);
    return field.isComposing() || replacement.find_first_of(u"0123456789") == std::u16string::npos;
  }
};

class InputMethodEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Environment::current().reset(std::make_shared<platform::ManualClock>());
    window->addSubview(field);
    field->setDelegate(&delegate);
    field->becomeFirstResponder();
  }
  void TearDown() override {
    field->setDelegate(nullptr);
    platform::Environment::current().reset(std::make_shared<platform::ManualClock>());
  }

  void start(const std::u16string& text, std::int32_t start, std::int32_t end) {
    field->setText(text);
    field->setSelectedTextRange(TextRange{{start}, {end}});
    delegate.asked.clear();
  }
  static InputMethodEdits preedit(std::string text, std::int32_t begin, std::int32_t end) {
    InputMethodEdits edits;
    edits.preedit = InputMethodEdits::Preedit{std::move(text), begin, end};
    return edits;
  }
  static InputMethodEdits commit(std::string text) {
    InputMethodEdits edits;
    edits.commit = std::move(text);
    return edits;
  }
  TextRange selection() const { return field->selectedTextRange(); }

  Delegate delegate;
  std::shared_ptr<platform::Window> window =
      std::make_shared<platform::Window>(platform::Rect{0, 0, 720, 1440});
  std::shared_ptr<platform::TextField> field =
      std::make_shared<platform::TextField>(platform::Rect{-500, 0, 250, 50});
};

TEST_F(InputMethodEditsTest, ACommitIsTheUsersEditInPlaceOfTheSelection) {
  start(u"hello", 1, 3);
  applyInputMethodEdits(*field, commit("\xc3\xa9"));
  EXPECT_EQ(field->text(), u"h\u00e9lo");
  EXPECT_EQ(selection(), (TextRange{{2}, {2}}));
  EXPECT_EQ(delegate.asked, std::vector<std::u16string>{u"\u00e9"});

  applyInputMethodEdits(*field, commit("7"));
  EXPECT_EQ(field->text(), u"h\u00e9lo") << "the field's rules refuse it";
}

TEST_F(InputMethodEditsTest, DeletionsCountBytesAroundTheSelectionOnWholeCodePoints) {
  start(u"a\u00e9\U0001F44Bbc", 5, 5);  // a é 👋 b | c
  InputMethodEdits edits;
  edits.deleteBefore = 5;  // "b" and the 4-byte emoji
  edits.deleteAfter = 1;   // "c"
  applyInputMethodEdits(*field, edits);
  EXPECT_EQ(field->text(), u"a\u00e9");
  EXPECT_EQ(selection(), (TextRange{{2}, {2}}));

  start(u"abc", 1, 2);  // a [b] c: the selection stays, its surroundings go
  edits.deleteBefore = 1;
  edits.deleteAfter = 1;
  applyInputMethodEdits(*field, edits);
  EXPECT_EQ(field->text(), u"b");

  start(u"ab", 1, 1);  // more than there is stops at the text's ends
  edits.deleteBefore = 40;
  edits.deleteAfter = 40;
  applyInputMethodEdits(*field, edits);
  EXPECT_EQ(field->text(), u"");
}

TEST_F(InputMethodEditsTest, PreeditIsMarkedTextUnjudgedUntilItsCommit) {
  start(u"x", 1, 1);
  applyInputMethodEdits(*field, preedit("k1", 1, 1));  // a digit: relayed as it is
  EXPECT_EQ(field->text(), u"xk1");
  EXPECT_EQ(field->markedTextRange(), (TextRange{{1}, {3}}));
  EXPECT_EQ(selection(), (TextRange{{2}, {2}})) << "the preedit's cursor, in bytes";

  applyInputMethodEdits(*field, preedit("\xe3\x81\x8b", -1, -1));  // "か", hidden cursor
  EXPECT_EQ(field->text(), u"x\u304b");
  EXPECT_EQ(selection(), (TextRange{{2}, {2}}));

  applyInputMethodEdits(*field, commit("\xe3\x81\x8b\xe3\x81\xaa"));  // commits "かな"
  EXPECT_EQ(field->text(), u"x\u304b\u306a");
  EXPECT_FALSE(field->markedTextRange());
}

// A commit in place of the preedit is one edit, asked about while composing (the field judges a
// commit once it is made) and noticed once, with nothing marked: nobody sees the committed text
// as marked text before the field's rules have judged it.
TEST_F(InputMethodEditsTest, ACommitReplacingThePreeditIsNoticedOnceAsACommit) {
  std::vector<std::pair<std::u16string, bool>> noticed;  // the text, and whether it was marked
  field->addTarget(platform::ControlEvent::EditingChanged, [&](platform::TextField& changed) {
    noticed.emplace_back(changed.text(), changed.markedTextRange().has_value());
  });
  start(u"x", 1, 1);
  applyInputMethodEdits(*field, preedit("\xe3\x81\x88", -1, -1));  // "え"
  noticed.clear();
  delegate.asked.clear();
  applyInputMethodEdits(*field, commit("\xf0\x9f\x98\x80"));  // an emoji from its list
  EXPECT_EQ(field->text(), u"x😀");
  EXPECT_EQ(selection(), (TextRange{{3}, {3}}));
  EXPECT_EQ(delegate.asked, std::vector<std::u16string>{u"😀"});
  EXPECT_EQ(noticed, (std::vector<std::pair<std::u16string, bool>>{{u"x😀", false}}));
}

TEST_F(InputMethodEditsTest, ADoneWithoutPreeditEndsTheComposition) {
  start(u"x", 1, 1);
  applyInputMethodEdits(*field, preedit("ab", 2, 2));
  applyInputMethodEdits(*field, InputMethodEdits{});
  EXPECT_EQ(field->text(), u"x");
  EXPECT_FALSE(field->markedTextRange());
}

TEST_F(InputMethodEditsTest, CommitAndNewPreeditInOneDone) {
  start(u"", 0, 0);
  applyInputMethodEdits(*field, preedit("a", 1, 1));
  InputMethodEdits edits = preedit("b", 1, 1);
  edits.commit = "A";
  applyInputMethodEdits(*field, edits);
  EXPECT_EQ(field->text(), u"Ab");
  EXPECT_EQ(field->markedTextRange(), (TextRange{{1}, {2}}));
}

}  // namespace
