// What the engine holds of the view's text, kept as ranges: each table plays the view's edits as
// the relay tells them and checks the relay order against texts the test keeps itself, so that a
// delta applied to the engine's text must give the view's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/session/EngineText.h"

namespace nkb {
namespace {

class StringUnits final : public TextUnits {
 public:
  explicit StringUnits(const std::u16string& text) : text_(text) {}
  char16_t at(std::int64_t index) const override {
    return text_.at(static_cast<std::size_t>(index));
  }

 private:
  const std::u16string& text_;
};

// One change of the view's text, as the relay learns of it.
struct Step {
  enum Kind { Typed, Written, Untold } kind;
  std::int64_t location;
  std::int64_t removed;
  std::u16string inserted;
};

// The view and the engine as two texts, and the model between them.
struct Exchange {
  EngineText model;
  std::u16string view;
  std::u16string engine;
  const int viewId = 0;

  explicit Exchange(std::u16string text) : view(text), engine(std::move(text)) {
    model.engineTextShown(&viewId, 0, static_cast<std::int64_t>(view.size()));
  }

  void play(const Step& step) {
    const std::u16string before = view;
    view.replace(static_cast<std::size_t>(step.location), static_cast<std::size_t>(step.removed),
                 step.inserted);
    const auto inserted = static_cast<std::int64_t>(step.inserted.size());
    switch (step.kind) {
      case Step::Typed:
        model.editAllowed(&viewId, {before, {}}, step.location, step.removed, inserted);
        EXPECT_EQ(
            model.viewChanged(&viewId, static_cast<std::int64_t>(view.size()), false, false).kind,
            ViewChange::Kind::Told);
        break;
      case Step::Written:
        model.viewWritten({before, {}}, step.location, step.removed, inserted);
        break;
      case Step::Untold:
        EXPECT_EQ(
            model.viewChanged(&viewId, static_cast<std::int64_t>(view.size()), false, false).kind,
            ViewChange::Kind::Untold);
        break;
    }
  }

  // Relays the view's text with `selection`; the engine applies what it hears.
  RelayOrder relay(bool delta, Selection selection = {}) {
    const RelayOrder order =
        model.relay(static_cast<std::int64_t>(view.size()), selection, delta, StringUnits(view));
    if (order.whole) {
      engine = view;
    } else {
      const auto& d = order.delta;
      engine.replace(static_cast<std::size_t>(d.start),
                     static_cast<std::size_t>(d.referenceEnd - d.start),
                     view.substr(static_cast<std::size_t>(d.start),
                                 static_cast<std::size_t>(d.end - d.start)));
    }
    model.relayed(order, &viewId, 0);
    return order;
  }
};

TEST(EngineText, ADeltaCoversWhatTheEditsChangedAndNeverHalfASurrogatePair) {
  struct Row {
    std::string what;
    std::u16string text;
    std::vector<Step> steps;
    ChangeSpan::Span delta;
  };
  const std::vector<Row> rows = {
      {"a key typed at the end", u"hello", {{Step::Typed, 5, 0, u"!"}}, {5, 5, 6}},
      {"two edits apart, as one span",
       u"hello",
       {{Step::Typed, 0, 0, u"X"}, {Step::Typed, 3, 2, u""}},
       {0, 4, 3}},
      {"the validator's write-back joins the key",
       u"ab",
       {{Step::Typed, 2, 0, u"c"}, {Step::Written, 2, 1, u"C"}},
       {2, 2, 3}},
      {"a change nobody told: all of it", u"hello", {{Step::Untold, 1, 1, u"E"}}, {0, 5, 5}},
      {"nothing changed: an empty delta", u"hello", {}, {0, 0, 0}},
      {"a low surrogate replaced: widened to its pair",
       u"a\U0001F600b",
       {{Step::Typed, 2, 1, u"\xDE01"}},
       {1, 3, 3}},
      {"a high surrogate replaced: widened to its pair",
       u"a\U0001F600b",
       {{Step::Typed, 1, 1, u"\xD83E"}},
       {1, 3, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Exchange exchange(row.text);
    for (const Step& step : row.steps) exchange.play(step);
    const RelayOrder order = exchange.relay(true, {1, 2});
    EXPECT_FALSE(order.whole);
    EXPECT_EQ(order.delta.start, row.delta.start);
    EXPECT_EQ(order.delta.referenceEnd, row.delta.referenceEnd);
    EXPECT_EQ(order.delta.end, row.delta.end);
    EXPECT_EQ(exchange.engine, exchange.view);
    EXPECT_EQ(exchange.model.agreedSelection(), (Selection{1, 2}));
    EXPECT_EQ(exchange.model.textsRelayed(), 1u);
  }
}

TEST(EngineText, AnEngineWithoutDeltasHearsTheWholeTextAndEveryRelayStartsAfresh) {
  Exchange exchange(u"hello");
  exchange.play({Step::Typed, 5, 0, u"!"});
  EXPECT_TRUE(exchange.relay(false).whole);
  // The next delta counts from the text just relayed.
  exchange.play({Step::Typed, 0, 1, u"H"});
  const RelayOrder order = exchange.relay(true);
  EXPECT_EQ(order.delta.start, 0);
  EXPECT_EQ(order.delta.referenceEnd, 1);
  EXPECT_EQ(order.delta.end, 1);
  EXPECT_EQ(exchange.engine, u"Hello!");
}

TEST(EngineText, TheViewsDidChangeIsTheToldEditOnlyWhenItMatches) {
  struct Row {
    std::string what;
    bool sameView;
    std::int64_t lengthNow;
    bool composing;
    bool compositionRelayed;
    ViewChange::Kind expected;
  };
  // "hello", with [1, 3) told to become one unit: 4 units after.
  const std::vector<Row> rows = {
      {"the told edit", true, 4, false, false, ViewChange::Kind::Told},
      {"another view's", false, 4, false, false, ViewChange::Kind::Untold},
      {"a length the told edit does not give", true, 6, false, false, ViewChange::Kind::Untold},
      {"marked text committed as it stood", true, 5, false, true, ViewChange::Kind::Unchanged},
      {"a commit that changed the length", true, 6, false, true, ViewChange::Kind::Untold},
      {"marked text still being typed", true, 5, true, true, ViewChange::Kind::Untold},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EngineText model;
    const int view = 0;
    const int other = 0;
    model.engineTextShown(&view, 0, 5);
    model.editAllowed(&view, {u"hello", {}}, 1, 2, 1);
    const ViewChange change = model.viewChanged(row.sameView ? &view : &other, row.lengthNow,
                                                row.composing, row.compositionRelayed);
    EXPECT_EQ(change.kind, row.expected);
    if (change.kind == ViewChange::Kind::Told) {
      EXPECT_EQ(change.location, 1);
      EXPECT_EQ(change.removed, 2);
      EXPECT_EQ(change.inserted, 1);
    }
    // The told edit is used once.
    EXPECT_NE(model.viewChanged(&view, 4, false, false).kind, ViewChange::Kind::Told);
  }
  // A refused edit leaves nothing told.
  EngineText model;
  const int view = 0;
  model.engineTextShown(&view, 0, 5);
  model.editAllowed(&view, {u"hello", {}}, 0, 0, 1);
  model.editRefused();
  EXPECT_EQ(model.viewChanged(&view, 6, false, false).kind, ViewChange::Kind::Untold);
}

TEST(EngineText, TheEnginesOwnTextsDecideWhatADeltaReplaces) {
  // A text the engine sent that the pump has not taken: the delta replaces all of it.
  Exchange exchange(u"hello");
  exchange.model.engineSent(3);
  exchange.engine = u"abc";
  EXPECT_TRUE(exchange.model.textsPending());
  exchange.play({Step::Typed, 5, 0, u"!"});
  RelayOrder order = exchange.relay(true);
  EXPECT_EQ(order.delta.start, 0);
  EXPECT_EQ(order.delta.referenceEnd, 3);
  EXPECT_EQ(exchange.engine, u"hello!");

  // The pump then takes that text, which the delta superseded: the view takes a text the engine
  // no longer holds, so the next relay goes whole.
  exchange.model.textsTaken(exchange.model.textsSent(), 3);
  exchange.view = u"abc";
  EXPECT_FALSE(exchange.model.textsPending());
  order = exchange.relay(true);
  EXPECT_EQ(order.delta.start, 0);
  EXPECT_EQ(order.delta.referenceEnd, 6);
  EXPECT_EQ(order.delta.end, 3);
  EXPECT_EQ(exchange.engine, u"abc");

  // A whole text supersedes the engine's as a delta does: an engine that takes deltas from then
  // on holds the text it heard, not the one it sent.
  Exchange whole(u"hello");
  whole.model.engineSent(3);
  whole.engine = u"abc";
  whole.play({Step::Typed, 5, 0, u"!"});
  EXPECT_TRUE(whole.relay(false).whole);
  EXPECT_EQ(whole.engine, u"hello!");
  // The pump shows the engine's text in the view, then counts it taken.
  whole.view = u"abc";
  whole.model.engineTextShown(&whole.viewId, 1, 3);
  whole.model.textsTaken(whole.model.textsSent(), 3);
  order = whole.relay(true);
  EXPECT_EQ(order.delta.referenceEnd, 6);
  EXPECT_EQ(whole.engine, u"abc");

  // A text the pump took before any relay is the engine's and the view's: nothing to replace.
  Exchange taken(u"hi");
  taken.model.engineSent(2);
  taken.model.textsTaken(taken.model.textsSent(), 2);
  taken.model.engineTextShown(&taken.viewId, 1, 2);
  order = taken.relay(true);
  EXPECT_EQ(order.delta.referenceEnd, 0);
  EXPECT_EQ(order.delta.end, 0);
}

TEST(EngineText, OnlyASelectionThatDiffersFromTheAgreedOneIsNews) {
  EngineText model;
  model.selectionAgreed({2, 2});
  EXPECT_FALSE(model.selectionMoved({2, 2}));
  EXPECT_TRUE(model.selectionMoved({1, 3}));
  EXPECT_FALSE(model.selectionMoved({1, 3}));  // now agreed
  EXPECT_EQ(model.agreedSelection(), (Selection{1, 3}));
}

}  // namespace
}  // namespace nkb
