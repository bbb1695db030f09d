// The agreed text known without a copy: each case agrees on a text, plays the view's edits as the
// relay tells them, and asks whether the view holds the agreed text and whether a candidate (an
// engine update) is it, against the answer a kept copy would give.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/session/AgreedText.h"

namespace nkb {
namespace {

struct Edit {
  enum Kind { Typed, Refused, Written, Untold } kind;
  std::int64_t location;
  std::int64_t removed;
  std::u16string inserted;
};

// The view's text as a string with an edit count, the agreed text as the copy the model replaces.
struct View {
  std::u16string text;
  std::uint64_t edits = 0;
  AgreedText model;
  std::u16string agreedCopy;

  explicit View(std::u16string agreed) : text(std::move(agreed)), agreedCopy(text) {
    model.agree(this, edits, static_cast<std::int64_t>(text.size()));
  }
  SplitText split() const {
    // Split in the middle, as a gap would: every comparison must read across the two pieces.
    const std::u16string_view whole(text);
    return {whole.substr(0, text.size() / 2), whole.substr(text.size() / 2)};
  }
  void play(const Edit& edit) {
    const auto inserted = static_cast<std::int64_t>(edit.inserted.size());
    switch (edit.kind) {
      case Edit::Typed:
        model.editAllowed(edit.location, edit.removed, inserted, split());
        replace(edit);
        model.viewChanged(true);
        break;
      case Edit::Refused:
        model.editAllowed(edit.location, edit.removed, inserted, split());
        model.editRefused();
        break;
      case Edit::Written:
        model.viewWritten(edit.location, edit.removed, inserted, split());
        replace(edit);
        break;
      case Edit::Untold:
        replace(edit);
        model.viewChanged(false);
        break;
    }
  }
  void replace(const Edit& edit) {
    text.replace(static_cast<std::size_t>(edit.location), static_cast<std::size_t>(edit.removed),
                 edit.inserted);
    ++edits;
  }
};

TEST(AgreedText, TheViewsEditsSinceTheAgreementTellWhetherATextIsTheAgreedOne) {
  struct Case {
    const char* name;
    std::u16string agreed;
    std::vector<Edit> edits;
    std::u16string candidate;  // an engine update
    bool held;                 // the view still holds the agreed text
    bool candidateIsAgreed;
  };
  const Case cases[] = {
      {"untouched", u"hello", {}, u"hello", true, true},
      {"untouched, another text", u"hello", {}, u"hellO", true, false},
      {"typed, the agreed text sent back",
       u"hello",
       {{Edit::Typed, 5, 0, u"!"}},
       u"hello",
       false,
       true},
      {"typed, the view's text sent back",
       u"hello",
       {{Edit::Typed, 5, 0, u"!"}},
       u"hello!",
       false,
       false},
      {"typed and deleted again",
       u"hello",
       {{Edit::Typed, 2, 0, u"x"}, {Edit::Typed, 2, 1, u""}},
       u"hello",
       true,
       true},
      {"a letter typed over itself", u"hello", {{Edit::Typed, 1, 1, u"e"}}, u"hello", true, true},
      {"a letter typed over another", u"hello", {{Edit::Typed, 1, 1, u"a"}}, u"hello", false, true},
      {"same length, differs inside the span",
       u"hello",
       {{Edit::Typed, 1, 1, u"a"}},
       u"hallo",
       false,
       false},
      {"edits on both sides of the first",
       u"abcdef",
       {{Edit::Typed, 3, 1, u"X"}, {Edit::Typed, 0, 1, u""}, {Edit::Typed, 4, 1, u"YZ"}},
       u"abcdef",
       false,
       true},
      {"deleted across the span's start",
       u"abcdef",
       {{Edit::Typed, 3, 0, u"X"}, {Edit::Typed, 1, 3, u""}},
       u"abcdef",
       false,
       true},
      {"deleted across the span's end, typed back",
       u"abcdef",
       {{Edit::Typed, 2, 0, u"X"}, {Edit::Typed, 2, 3, u""}, {Edit::Typed, 2, 0, u"cd"}},
       u"abcdef",
       true,
       true},
      {"a refused edit changes nothing", u"abc", {{Edit::Refused, 0, 3, u""}}, u"abc", true, true},
      {"written back by the bridge", u"abc", {{Edit::Written, 1, 1, u"B"}}, u"abc", false, true},
      {"written back, the view's text sent",
       u"abc",
       {{Edit::Written, 1, 1, u"B"}},
       u"aBc",
       false,
       false},
      // Nothing is known of what an untold change replaced: the view's text is not the agreed
      // one, nor is any candidate.
      {"untold", u"abc", {{Edit::Untold, 0, 3, u"xyz"}}, u"abc", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View view(c.agreed);
    for (const Edit& edit : c.edits) view.play(edit);
    EXPECT_EQ(view.model.is(c.candidate, &view, view.edits, view.split()), c.candidateIsAgreed);
    EXPECT_EQ(view.model.heldBy(&view, view.edits, view.split()), c.held);
    if (!c.held) continue;
    // Held: agreed again at this edit count, so the next question reads nothing and still knows.
    EXPECT_TRUE(view.model.heldBy(&view, view.edits, view.split()));
    EXPECT_TRUE(view.model.is(c.agreed, &view, view.edits, view.split()));
  }
}

TEST(AgreedText, BeforeAnyExchangeTheEngineHoldsAnEmptyTextAndNoCandidateIsAgreed) {
  AgreedText model;
  const int view = 0;
  EXPECT_TRUE(model.heldBy(&view, 0, SplitText{}));
  EXPECT_FALSE(model.heldBy(&view, 1, SplitText{u"a", u""}));
  EXPECT_FALSE(model.is(u"", &view, 0, SplitText{}));
}

TEST(AgreedText, AnotherViewsTextIsNotTheAgreedOne) {
  AgreedText model;
  const int agreedView = 0;
  const int otherView = 0;
  model.agree(&agreedView, 4, 2);
  EXPECT_TRUE(model.is(u"ab", &agreedView, 4, SplitText{u"a", u"b"}));
  EXPECT_FALSE(model.heldBy(&otherView, 4, SplitText{u"a", u"b"}));
  EXPECT_FALSE(model.is(u"ab", &otherView, 4, SplitText{u"a", u"b"}));
}

}  // namespace
}  // namespace nkb
