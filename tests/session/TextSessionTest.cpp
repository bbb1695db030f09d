// The text side of a session from tables, with no view: where an edit goes, when what the view
// holds reaches the engine, a composition's life, the refusals held back, what an engine update
// does to the view, which selection moves the engine hears and what a completed show relays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/session/TextSession.h"

namespace nkb {
namespace {

constexpr RelayGate kOpen{};
constexpr RelayGate kRequestInProgress{.requestInProgress = true};
constexpr RelayGate kShowWaiting{.showWaiting = true};

TextSession composing() {
  TextSession session;
  session.compositionMarked({.start = 1, .length = 2, .textLength = 4});
  return session;
}

TEST(TextSession, EachDidChangeGoesOneWay) {
  struct Row {
    const char* what;
    bool compositionUnderWay;
    DidChange change;
    EditRoute route;
  };
  const Row rows[] = {
      {"another view", false, {.currentView = false}, EditRoute::Ignored},
      {"an autofill view in the background",
       false,
       {.autofillView = true},
       EditRoute::AutofillText},
      {"an autofill view, composing elsewhere",
       true,
       {.autofillView = true},
       EditRoute::AutofillText},
      {"a plain edit", false, {.currentView = true}, EditRoute::Edit},
      {"marked text",
       false,
       {.currentView = true, .viewComposing = true},
       EditRoute::CompositionStep},
      {"marked text again",
       true,
       {.currentView = true, .viewComposing = true},
       EditRoute::CompositionStep},
      {"the marked text let go", true, {.currentView = true}, EditRoute::Commit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TextSession session = row.compositionUnderWay ? composing() : TextSession{};
    EXPECT_EQ(session.routeOf(row.change), row.route);
  }
}

TEST(TextSession, WhatTheViewHoldsReachesTheEngineWhenNoRequestHoldsItBack) {
  struct Row {
    const char* what;
    bool hideEndsComposition;
    RelayGate gate;
    bool relaying;
    bool tellsEngineNow;
  };
  const Row rows[] = {
      {"nothing in the way", false, kOpen, true, true},
      {"a request in progress", false, kRequestInProgress, false, false},
      {"a show waiting", false, kShowWaiting, false, false},
      // A hide that ends the composition relays the commit before it is carried out.
      {"a hide ending the composition", true, kRequestInProgress, false, true},
      {"a hide ending it behind a waiting show",
       true,
       {.requestInProgress = true, .showWaiting = true},
       false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TextSession session = composing();
    if (row.hideEndsComposition) {
      ASSERT_EQ(session.endForRequest(true), TextSession::CompositionEnd::Unmark);
    }
    EXPECT_EQ(session.relaying(row.gate), row.relaying);
    EXPECT_EQ(session.tellsEngineNow(row.gate), row.tellsEngineNow);
    session.requestEndedComposition();
    EXPECT_EQ(session.tellsEngineNow(row.gate), row.relaying);
  }
}

TEST(TextSession, ARequestEndsOrDiscardsTheCompositionUnderWay) {
  using End = TextSession::CompositionEnd;
  struct Row {
    const char* what;
    bool discard;  // a show's text; else a hide
    bool compositionUnderWay;
    bool viewHasMarkedText;
    End end;
    bool composingAfter;  // until the unmarked view's did-change commits
  };
  const Row rows[] = {
      {"a hide, nothing composed", false, false, true, End::Nothing, false},
      {"a hide commits the marked text", false, true, true, End::Unmark, true},
      {"a hide after the view changed", false, true, false, End::Forget, false},
      {"a show, nothing composed", true, false, true, End::Nothing, false},
      {"a show drops the marked text", true, true, true, End::Unmark, false},
      {"a show after the view changed", true, true, false, End::Forget, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TextSession session = row.compositionUnderWay ? composing() : TextSession{};
    EXPECT_EQ(row.discard ? session.discard(row.viewHasMarkedText)
                          : session.endForRequest(row.viewHasMarkedText),
              row.end);
    EXPECT_EQ(session.composing(), row.composingAfter);
  }
  // The commit takes the composition that was under way, which places the committed text.
  TextSession session = composing();
  const Composition ended = session.takeEndedComposition();
  EXPECT_EQ(ended.start, 1);
  EXPECT_EQ(ended.length, 2);
  EXPECT_FALSE(session.composing());
}

TEST(TextSession, RefusalsWaitForTheTextTheyLeftAndAReplacedTextDropsThem) {
  TextSession session;
  EXPECT_TRUE(session.tellNow(NKB_EDIT_REFUSED_EMOJI, kOpen));
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_CHARACTER_LIMIT, kRequestInProgress));
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_VALIDATION, kShowWaiting));
  EXPECT_EQ(session.takeHeldRefusals(),
            (std::vector<nkb_EditRefusedReason>{NKB_EDIT_REFUSED_CHARACTER_LIMIT,
                                                NKB_EDIT_REFUSED_VALIDATION}));
  EXPECT_TRUE(session.takeHeldRefusals().empty());

  // An update that only moves the selection keeps them; one that replaces the text drops them.
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_EMOJI, kRequestInProgress));
  session.planUpdate(
      false, [] { return false; }, [] { return true; });
  EXPECT_EQ(session.takeHeldRefusals().size(), 1u);
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_EMOJI, kRequestInProgress));
  session.planUpdate(
      false, [] { return false; }, [] { return false; });
  EXPECT_TRUE(session.takeHeldRefusals().empty());
}

TEST(TextSession, AnEngineUpdateEqualToTheAgreedTextOnlyMovesTheSelection) {
  struct Row {
    const char* what;
    bool compositionUnderWay;
    bool forced;
    bool sameAsView;
    bool isAgreed;
    UpdatePlan plan;
    int questions;  // each compares a whole text: asked only when the answer needs it
  };
  const Row rows[] = {
      {"the agreed text: only the selection",
       false,
       false,
       false,
       true,
       {.replacesText = false},
       1},
      {"another text", false, false, false, false, {.replacesText = true}, 1},
      {"a show's text always replaces", false, true, false, true, {.replacesText = true}, 0},
      {"during a composition, the view's text: the echo",
       true,
       false,
       true,
       true,
       {.applies = false},
       1},
      {"during a composition, another: the engine's text wins",
       true,
       false,
       false,
       true,
       {.replacesText = true, .endsComposition = true},
       1},
      {"during a composition, a show's text wins",
       true,
       true,
       true,
       true,
       {.replacesText = true, .endsComposition = true},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TextSession session = row.compositionUnderWay ? composing() : TextSession{};
    int questions = 0;
    const UpdatePlan plan = session.planUpdate(
        row.forced, [&] { return ++questions, row.sameAsView; },
        [&] { return ++questions, row.isAgreed; });
    EXPECT_EQ(plan.applies, row.plan.applies);
    EXPECT_EQ(plan.replacesText, row.plan.replacesText);
    EXPECT_EQ(plan.endsComposition, row.plan.endsComposition);
    EXPECT_EQ(questions, row.questions);
    EXPECT_EQ(session.composing(), row.compositionUnderWay && !plan.endsComposition);
  }
}

TEST(TextSession, TheEngineHearsASelectionMoveOnlyWhenNothingElseCarriesIt) {
  const SelectionMove reported{
      .engineListens = true, .currentView = true, .viewHoldsAgreedText = true};
  struct Row {
    const char* what;
    SelectionMove move;
    RelayGate gate;
    bool compositionUnderWay;
    bool reports;
  };
  auto with = [&](auto change) {
    SelectionMove move = reported;
    change(move);
    return move;
  };
  const Row rows[] = {
      {"every condition met", reported, kOpen, false, true},
      {"an engine that does not listen", with([](auto& m) { m.engineListens = false; }), kOpen,
       false, false},
      {"another view", with([](auto& m) { m.currentView = false; }), kOpen, false, false},
      {"a request in progress", reported, kRequestInProgress, false, false},
      {"a show waiting", reported, kShowWaiting, false, false},
      {"a composition under way", reported, kOpen, true, false},
      {"marked text in the view", with([](auto& m) { m.viewComposing = true; }), kOpen, false,
       false},
      {"an engine text the pump has yet to take",
       with([](auto& m) { m.engineTextsPending = true; }), kOpen, false, false},
      {"a text the engine has not heard", with([](auto& m) { m.viewHoldsAgreedText = false; }),
       kOpen, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TextSession session = row.compositionUnderWay ? composing() : TextSession{};
    EXPECT_EQ(session.reportsSelection(row.move, row.gate), row.reports);
  }
}

TEST(TextSession, ACompletedShowRelaysWhatTheUserTypedWhileItWaited) {
  struct Row {
    bool viewPresent;
    bool viewComposing;
    bool viewHoldsAgreedText;
    Settling settling;
  };
  const Row rows[] = {
      {false, false, false, Settling::Nothing},      {true, true, false, Settling::CompositionStep},
      {true, true, true, Settling::CompositionStep}, {true, false, true, Settling::Selection},
      {true, false, false, Settling::Text},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TextSession::settlingOf(row.viewPresent, row.viewComposing, row.viewHoldsAgreedText),
              row.settling);
  }
}

}  // namespace
}  // namespace nkb
