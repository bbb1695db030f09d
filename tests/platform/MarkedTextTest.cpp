// The input method's marked text: how it is set, committed and ended by code or a focus change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TextInputFixture.h"
#include "platform/TextInputPeer.h"

namespace {

using platform::Range;
using platform::TextRange;
using Lines = std::vector<std::string>;

// Prints start and end offsets, so {1,2} is the single unit at 1. The recorder's "should" lines
// print location and length instead: there {1,2} is two units from 1.
std::string rangeText(const std::optional<TextRange>& range) {
  if (!range) return "none";
  return "{" + std::to_string(range->start.offset) + "," + std::to_string(range->end.offset) + "}";
}

// Hears only the end of a composition by code, with what is marked when it comes.
class CompositionPeer : public platform::TextInputPeer {
 public:
  // Holds a reference to the recorder's own list, so peer and delegate lines fall into one
  // sequence. The list must outlive the peer.
  explicit CompositionPeer(Lines& lines) : lines_(lines) {}
  void markedTextDidChange(platform::TextInput& input) override {
    // The range is read while the notice runs, so "none" proves that the mark is already gone when
    // the peer hears.
    lines_.push_back("peer marked " + rangeText(input.markedTextRange()));
  }

 private:
  Lines& lines_;
};

class MarkedTextTest : public platform_test::TextInputFixture {
 protected:
  // Composes "かな" in the focused field holding "ab|" (caret at the end).
  void composeInField() {
    field->setText(u"ab");
    field->becomeFirstResponder();
    // The selection counts from the start of the marked text, so {1,0} is a caret after its first
    // unit. The second call replaces what the first one marked, which leaves "abかな" with {2,4}
    // marked.
    field->setMarkedText(u"か", {1, 0});
    field->setMarkedText(u"かな", {2, 0});
    // Drops the lines of the setup, so a test sees only what it does to the composition itself.
    recorder->take();
  }
};

TEST_F(MarkedTextTest, MarkedTextReplacesTheMarkedRangeThroughTheUserEditPath) {
  struct Peek : platform::TextFieldDelegate {
    std::vector<bool> composing;
    bool shouldChangeCharactersInRange(platform::TextField& f, Range,
                                       const std::u16string&) override {
      composing.push_back(f.isComposing());
      return true;
    }
  } peek;
  field->setText(u"abcd");
  field->setSelectedTextRange(TextRange{{1}, {3}});
  field->addTarget(platform::ControlEvent::EditingChanged, [](platform::TextField&) {});

  // The question names location 1 and length 2, the "bc". The mark then covers the one new unit, 1
  // to 2, with the caret at 1 + 1 = 2.
  EXPECT_TRUE(field->setMarkedText(u"k", {1, 0}));  // replaces the selection "bc"
  EXPECT_EQ(field->text(), u"akd");
  EXPECT_EQ(rangeText(field->markedTextRange()), "{1,2}");
  EXPECT_EQ(field->selectedTextRange(), (TextRange{{2}, {2}}));
  EXPECT_EQ(recorder->take(), (Lines{"should field {1,2} 1 units", "changed field"}));

  // {0,2} counted from the mark's start at 1 selects 1 to 3. The question covers {1,1}, the marked
  // "k" alone.
  EXPECT_TRUE(field->setMarkedText(u"かな", {0, 2}));  // replaces the marked "k", selects inside
  EXPECT_EQ(field->text(), u"aかなd");
  EXPECT_EQ(rangeText(field->markedTextRange()), "{1,3}");
  EXPECT_EQ(field->selectedTextRange(), (TextRange{{1}, {3}}));
  EXPECT_EQ(recorder->take(), (Lines{"should field {1,1} 2 units", "changed field"}));

  // Location 5 becomes 2, the length of the marked text, and no length is left, so the caret lands
  // at 1 + 2 = 3.
  field->setMarkedText(u"仮名", {5, 9});  // a selection beyond the marked text is clamped to it
  EXPECT_EQ(field->selectedTextRange(), (TextRange{{3}, {3}}));

  field->unmarkText();
  EXPECT_EQ(field->text(), u"a仮名d") << "committed as it stands";
  EXPECT_FALSE(field->markedTextRange());
  EXPECT_FALSE(field->isComposing());
  recorder->take();
  field->unmarkText();
  EXPECT_EQ(recorder->take(), Lines{}) << "nothing marked: nothing to commit";

  field->setDelegate(&peek);
  field->setMarkedText(u"x", {1, 0});
  // The key edit commits the marked "x" before its own question is asked, so isComposing() is
  // false by then. During setMarkedText's question it is already true.
  field->insertText(u"y");
  EXPECT_EQ(peek.composing, (std::vector<bool>{true, false}))
      << "the delegate can tell marked text from a key edit";
}

TEST_F(MarkedTextTest, EmptyOrRefusedMarkedText) {
  composeInField();
  // Empty marked text deletes the two marked units, hence {2,2} with 0 units, and nothing stays
  // marked.
  EXPECT_TRUE(field->setMarkedText(u"", {0, 0}));
  EXPECT_EQ(field->text(), u"ab");
  EXPECT_FALSE(field->markedTextRange());
  EXPECT_EQ(field->selectedTextRange(), (TextRange{{2}, {2}}));
  EXPECT_EQ(recorder->take(), (Lines{"should field {2,2} 0 units", "changed field"}));

  composeInField();
  // Refusal has to start after composeInField(), whose own marked text goes through the same
  // question.
  recorder->allowEdits = false;
  EXPECT_FALSE(field->setMarkedText(u"かなr", {3, 0}));
  EXPECT_EQ(field->text(), u"abかな");
  EXPECT_EQ(rangeText(field->markedTextRange()), "{2,4}") << "a refused update keeps the old one";
}

TEST_F(MarkedTextTest, CodeFocusAndKeyEditsCommitFirst) {
  field->setPeer(std::make_shared<CompositionPeer>(recorder->lines));
  struct Case {
    const char* what;
    std::function<void(platform::TextField&, platform::TextView&)> act;
    std::u16string text;
    Lines lines;
  };
  // In the rows where an edit notice comes, the first "changed field" is the commit, and the
  // action's own question follows it: the delete key commits "abかな", then asks for {3,1}. The peer
  // is told only where code or a focus change ended the composition, not for keys or the user's
  // caret.
  const Case cases[] = {
      {"setText: no edit notice, the peer hears",
       [](platform::TextField& f, platform::TextView&) { f.setText(u"new"); },
       u"new",
       {"peer marked none"}},
      {"resigning: the delegate judges the commit while the field is focused",
       [](platform::TextField& f, platform::TextView&) { f.resignFirstResponder(); },
       u"abかな",
       {"changed field", "peer marked none", "host field->none", "end field"}},
      {"another input takes the focus",
       [](platform::TextField&, platform::TextView& v) { v.becomeFirstResponder(); },
       u"abかな",
       {"changed field", "peer marked none", "end field", "begin view", "host field->view"}},
      {"a key press", [](platform::TextField& f, platform::TextView&) { f.insertText(u"!"); },
       u"abかな!", Lines{"changed field", "should field {4,0} 1 units", "changed field"}},
      {"the delete key", [](platform::TextField& f, platform::TextView&) { f.deleteBackward(); },
       u"abか", Lines{"changed field", "should field {3,1} 0 units", "changed field"}},
      {"the user moves the caret",
       [](platform::TextField& f, platform::TextView&) { f.userSelect(0, 0); }, u"abかな",
       Lines{"changed field"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Composing anew also takes the focus back, so the rows that give it away don't spoil the next
    // one.
    composeInField();
    c.act(*field, *view);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_FALSE(field->markedTextRange());
    EXPECT_EQ(recorder->take(), c.lines);
  }
}

}  // namespace
