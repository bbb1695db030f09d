/*
 * Checks what a peer, the device's side of a text input, is told and when. Changes made by code
 * reach it after they hold, while the user's own edits do not, since the device made them. A
 * recording peer writes into the recorder's list, so its lines can be compared in order with those
 * of the delegate and the keyboard host. Further tests cover focus, swapping or detaching a peer,
 * and the host's notices when inputs enter or leave a window.
 */
#include "platform/TextInputPeer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TextInputFixture.h"
#include "platform/TextInputTraits.h"

namespace {

using platform::TextInput;
using platform::TextRange;
using Lines = std::vector<std::string>;

// Narrows each unit to a char, which is right only for ASCII; the texts in these tests keep to
// that.
std::string ascii(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

// Writes each notice into the recorder's lines, with what the input holds when the notice comes,
// so the order against the delegate calls and the state at each notice both show.
class RecordingPeer : public platform::TextInputPeer {
 public:
  // The list belongs to the recorder and must outlive the peer.
  RecordingPeer(Lines& lines, std::string name) : lines_(lines), name_(std::move(name)) {}

  void textDidChange(TextInput& input) override {
    // Text and selection share one line because a new text that moves the caret raises one notice,
    // not two.
    add("text " + ascii(input.text()) + " " + selection(input));
  }
  void selectionDidChange(TextInput& input) override { add("selection " + selection(input)); }
  void traitsDidChange(TextInput& input) override {
    // The keyboard type prints as its number, so NumberPad shows as 4, and the secure flag as 0 or
    // 1.
    add("traits keyboard=" + std::to_string(input.keyboardType()) +
        " secure=" + std::to_string(input.isSecureTextEntry()));
  }
  void didBecomeFirstResponder(TextInput& input) override {
    // Asks the input during the notice, which shows whether the focus has already moved when the
    // peer hears of it.
    add(std::string("focus ") + (input.isFirstResponder() ? "held" : "lost"));
  }
  void didResignFirstResponder(TextInput& input) override {
    add(std::string("blur ") + (input.isFirstResponder() ? "held" : "lost"));
  }
  void inputViewsDidReload(TextInput&) override { add("reload"); }

 private:
  // Prints start and end, not location and length: a view's range {1,1} shows as {1,2}.
  static std::string selection(const TextInput& input) {
    const TextRange range = input.selectedTextRange();
    return "{" + std::to_string(range.start.offset) + "," + std::to_string(range.end.offset) + "}";
  }
  void add(const std::string& line) { lines_.push_back("peer " + name_ + " " + line); }

  Lines& lines_;
  std::string name_;
};

class TextInputPeerTest : public platform_test::TextInputFixture {
 protected:
  void SetUp() override {
    // The base setup comes first because it attaches the recorder whose list both peers write to.
    TextInputFixture::SetUp();
    field->setPeer(std::make_shared<RecordingPeer>(recorder->lines, "field"));
    view->setPeer(std::make_shared<RecordingPeer>(recorder->lines, "view"));
  }
};

struct CodeChange {
  const char* what;
  std::function<void(platform::TextField&, platform::TextView&)> change;
  Lines lines;
};

TEST_F(TextInputPeerTest, ChangesMadeByCodeReachThePeerOnceTheyHold) {
  using platform::TextField;
  using platform::TextView;
  // The rows run in order on the same two inputs, and each starts from what the last one left. The
  // first moves the caret from 0 to 2, so the same call in the second row changes nothing and is
  // silent. Moving or removing a row changes what the later ones expect.
  const CodeChange cases[] = {
      {"same text, caret elsewhere",
       [](TextField& f, TextView&) { f.setText(u"ab"); },
       {"peer field selection {2,2}"}},
      {"same text, caret at the end", [](TextField& f, TextView&) { f.setText(u"ab"); }, {}},
      {"new text",
       [](TextField& f, TextView&) { f.setText(u"abcd"); },
       {"peer field text abcd {4,4}"}},
      {"a range of the text",
       [](TextField& f, TextView&) {
         // Location 1, length 2: "bc" in "abcd" becomes "XY", and the caret stays at the end, 4.
         f.setTextInRange({1, 2}, u"XY");
       },
       {"peer field text aXYd {4,4}"}},
      {"a range set to what it holds, caret at the end",
       [](TextField& f, TextView&) {
         // The range already holds "XY" and the caret is at the end, so there is nothing to tell.
         f.setTextInRange({1, 2}, u"XY");
       },
       {}},
      {"selection",
       [](TextField& f, TextView&) {
         // A range given backwards is sorted before it is stored and reported, which is why the
         // next row, 0 to 2, counts as the same selection.
         f.setSelectedTextRange(TextRange{{2}, {0}});
       },
       {"peer field selection {0,2}"}},
      {"same selection",
       [](TextField& f, TextView&) {
         f.setSelectedTextRange(TextRange{{0}, {2}});
       },
       {}},
      {"absent selection",
       [](TextField& f, TextView&) { f.setSelectedTextRange(std::nullopt); },
       {}},
      {"clamped selection",
       [](TextField& f, TextView&) {
         // The text "aXYd" has 4 units, so the end 99 becomes 4.
         f.setSelectedTextRange(TextRange{{1}, {99}});
       },
       {"peer field selection {1,4}"}},
      {"text view range",
       [](TextField&, TextView& v) {
         v.setText(u"xyz");
         v.setSelectedRange({1, 1});
       },
       {"peer view text xyz {3,3}", "peer view selection {1,2}"}},
      {"refused text view range",
       [](TextField&, TextView& v) {
         // The end would be 2 + 5 = 7 in a text of 3 units. This setter throws where the field's
         // setSelectedTextRange() clamps, and the peer hears nothing.
         EXPECT_ANY_THROW(v.setSelectedRange({2, 5}));
       },
       {}},
      {"keyboard type",
       [](TextField& f, TextView&) { f.setKeyboardType(platform::KeyboardType::NumberPad); },
       {"peer field traits keyboard=4 secure=0"}},
      {"same keyboard type",
       [](TextField& f, TextView&) { f.setKeyboardType(platform::KeyboardType::NumberPad); },
       {}},
      {"secure entry",
       [](TextField& f, TextView&) { f.setSecureTextEntry(true); },
       {"peer field traits keyboard=4 secure=1"}},
      {"the other traits",
       [](TextField& f, TextView&) {
         // Five setters change something, so five lines come, one for each call. They look alike
         // because the line prints only the keyboard type and the secure flag, and setting and
         // then clearing the content type counts as two changes.
         f.setAutocorrectionType(platform::TextAutocorrectionType::No);
         f.setAutocapitalizationType(platform::TextAutocapitalizationType::None);
         f.setReturnKeyType(platform::ReturnKeyType::Done);
         f.setTextContentType(std::string(platform::TextContentType::Password));
         f.setTextContentType(std::nullopt);
       },
       Lines(5, "peer field traits keyboard=4 secure=1")},
      {"unchanged traits",
       [](TextField& f, TextView&) {
         f.setAutocorrectionType(platform::TextAutocorrectionType::No);
         f.setAutocapitalizationType(platform::TextAutocapitalizationType::None);
         f.setReturnKeyType(platform::ReturnKeyType::Done);
         f.setSecureTextEntry(true);
         f.setTextContentType(std::nullopt);
       },
       {}},
  };
  field->setText(u"ab");
  // Puts the caret at the start so that the first row has a caret to move.
  field->setSelectedTextRange(TextRange{{0}, {0}});
  recorder->take();
  for (const auto& c : cases) {
    c.change(*field, *view);
    EXPECT_EQ(recorder->take(), c.lines) << c.what;
  }
}

TEST_F(TextInputPeerTest, UserEditsAreTheDevicesOwnButWhatCodeDoesInAnswerIsHeard) {
  field->setText(u"ab");
  recorder->take();
  // The text goes from "ab" to "abc", then "Abc". That replacement leaves the caret at 1, so the
  // deletion takes the "A", which is {0,1} in the expected lines.
  field->insertText(u"c");
  field->userReplace({0, 1}, u"A");
  field->deleteBackward();
  field->userSelect(0, 1);
  field->touchesBegan({{}}, nullptr);
  field->touchesMoved({{}}, nullptr);
  field->touchesEnded({{}}, nullptr);
  EXPECT_EQ(recorder->take(),
            (Lines{"should field {2,0} 1 units", "changed field", "should field {0,1} 1 units",
                   "changed field", "should field {0,1} 0 units", "changed field",
                   "peer field focus held", "begin field", "host none->field"}))
      << "only the focus, which the touch took, reaches the peer";

  // A delegate that writes a validated text back after the edit: the device must hear it.
  field->addTarget(platform::ControlEvent::EditingChanged, [](platform::TextField& f) {
    // Typing "b" gives "Ab", which is written back as "AB". The recorder's action was added first,
    // so "changed field" comes before the peer's line.
    if (f.text() != u"AB") f.setText(u"AB");
  });
  field->setText(u"A");
  recorder->take();
  field->insertText(u"b");
  EXPECT_EQ(recorder->take(),
            (Lines{"should field {1,0} 1 units", "changed field", "peer field text AB {2,2}"}));
}

TEST_F(TextInputPeerTest, UndoIsHeardBeforeTheDidChangeNotice) {
  view->setText(u"ab");
  view->insertText(u"cd");
  recorder->take();
  // The typed "cd" was the device's own, but taking it back is done by code, so the peer is told,
  // and before the delegate.
  view->undoManager().undo();
  EXPECT_EQ(recorder->take(), (Lines{"peer view text ab {2,2}", "changed view"}));
}

TEST_F(TextInputPeerTest, FocusAndReloadReachThePeerBeforeDelegateAndHost) {
  field->becomeFirstResponder();
  EXPECT_EQ(recorder->take(), (Lines{"peer field focus held", "begin field", "host none->field"}));
  view->becomeFirstResponder();
  // Both peers hear before either delegate, and the blur is already "lost" when it is reported.
  // The host comes last and gets one call for the whole move.
  EXPECT_EQ(recorder->take(), (Lines{"peer field blur lost", "peer view focus held", "end field",
                                     "begin view", "host field->view"}));
  view->reloadInputViews();
  // The field lost the focus to the view above, so this call leaves no line.
  field->reloadInputViews();
  EXPECT_EQ(recorder->take(), (Lines{"peer view reload", "reload view"}))
      << "only the focused input reloads";
  // With no input taking over, the host hears before the delegate's "end", unlike in a move
  // between inputs. The second call finds no focus to give up and is silent.
  view->resignFirstResponder();
  view->resignFirstResponder();
  EXPECT_EQ(recorder->take(), (Lines{"peer view blur lost", "host view->none", "end view"}));
}

TEST_F(TextInputPeerTest, AttachingRaisesNothingAndADetachedPeerHearsNothingMore) {
  field->setText(u"ab");
  field->becomeFirstResponder();
  recorder->take();
  // Swapped in while the field has text and focus: no notice repeats to the new peer what already
  // holds.
  field->setPeer(std::make_shared<RecordingPeer>(recorder->lines, "second"));
  EXPECT_EQ(recorder->take(), Lines{});
  field->setText(u"x");
  EXPECT_EQ(recorder->take(), (Lines{"peer second text x {1,1}"})) << "the new peer alone";
  // A null peer detaches. The changes below still happen, but only the host and the delegate leave
  // lines.
  field->setPeer(nullptr);
  field->setText(u"y");
  field->setKeyboardType(platform::KeyboardType::URL);
  field->resignFirstResponder();
  EXPECT_EQ(recorder->take(), (Lines{"host field->none", "end field"}));
}

// The keyboard host hears which inputs enter and leave a window, so a device can attach peers.
class WindowMoves : public platform::KeyboardHost {
 public:
  Lines lines;
  void firstResponderChanged(TextInput*, TextInput*) override {}
  void inputViewsReloaded(TextInput&) override {}
  void textInputDidMoveToWindow(TextInput& input) override {
    // A field is named by its text, so a test must set the text before the field moves; anything
    // else is written as "view".
    const auto* text = dynamic_cast<platform::TextField*>(&input);
    const std::string name = text ? ascii(text->text()) : "view";
    // The window is read during the notice: it is already set for an input that came in and null
    // for one that left.
    lines.push_back(name + (input.window() ? " in" : " out"));
  }
};

TEST_F(TextInputPeerTest, TheKeyboardHostHearsInputsEnterAndLeaveAWindow) {
  auto moves = std::make_shared<WindowMoves>();
  // Replaces the recorder as host, so from here the window moves go to this list alone.
  env().setKeyboardHost(moves);
  auto holder = std::make_shared<platform::View>();
  auto a = std::make_shared<platform::TextField>();
  auto b = std::make_shared<platform::TextField>();
  a->setText(u"a");
  b->setText(u"b");
  holder->addSubview(a);
  holder->addSubview(b);
  EXPECT_EQ(moves->lines, Lines{}) << "a tree outside any window";

  window->addSubview(holder);
  EXPECT_EQ(moves->lines, (Lines{"a in", "b in"})) << "every input of the tree that came in";
  moves->lines.clear();

  // Takes b out of the holder and puts it under the field, in the same window. From here the
  // holder carries only a.
  field->addSubview(b);
  window->addSubview(holder);
  EXPECT_EQ(moves->lines, Lines{}) << "moves within the window change no window";

  auto other = std::make_shared<platform::Window>();
  // Going straight to another window gives a single "a in" and no "out" for the window it left.
  // The b under the field stays behind until it is removed.
  other->addSubview(holder);
  b->removeFromSuperview();
  view->removeFromSuperview();
  EXPECT_EQ(moves->lines, (Lines{"a in", "b out", "view out"}));
  EXPECT_EQ(a->window(), other.get());
}

}  // namespace
