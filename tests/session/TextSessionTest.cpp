// The text side of a session from tables, with no view: where an edit goes, when what the view
// holds reaches the engine, a composition's life, the refusals held back, what an engine update
// does to the view, which selection moves the engine hears and what a completed show relays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/session/TextSession.h"

namespace nkb {
namespace {

// Nothing set holds nothing back. The two gates below set one flag each, so that a row shows which
// of them stopped a relay.
constexpr RelayGate kOpen{};
constexpr RelayGate kRequestInProgress{.requestInProgress = true};
constexpr RelayGate kShowWaiting{.showWaiting = true};

// A text session of its own keyboard session, with or without a composition under way.
struct Sessions {
  // Declared before the text session, which takes a reference to it: members are constructed in
  // this order. Both work on this one object, so an edit given to `text` shows up in the next tick
  // of `keyboard`.
  KeyboardSession keyboard;
  TextSession text{keyboard};

  explicit Sessions(bool compositionUnderWay = false) {
    // Two units marked at 1 in a text of 4. A later test reads this start and length back when the
    // composition is taken.
    if (compositionUnderWay) text.compositionMarked({.start = 1, .length = 2, .textLength = 4});
  }
};

TEST(TextSession, EachDidChangeGoesOneWay) {
  struct Row {
    const char* what;
    bool compositionUnderWay;
    DidChange change;
    EditRoute route;
  };
  // The cases overlap, so the rows also fix which one wins: an autofill view keeps its own route
  // even while a composition is under way, and marked text is a step whether or not one had begun.
  // A commit needs both halves, a composition the session still holds and a view that no longer
  // marks text.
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
    Sessions sessions(row.compositionUnderWay);
    const TextSession& session = sessions.text;
    EXPECT_EQ(session.routeOf(row.change), row.route);
  }
}

// Answers the emoji question with no for any text, so no verdict here turns on emoji.
bool noEmoji(std::u16string_view) {
  return false;
}

// For tests that must move the keyboard session but do not look at what it asks for: a processed
// show requests the focus and a refresh of the input views.
class NoEffects final : public SessionEffects {
 public:
  void tellCancel() override {}
  void tellShow() override {}
  void tellHide() override {}
  void loseFocus() override {}
  void requestFocus() override {}
  void refreshInputViews() override {}
};

// The edit goes in through the text session and the proof comes out of the keyboard session's
// tick. Either kind of edit counts, asked about or not, but the view has to be the current one and
// hold the focus.
TEST(TextSession, AnEditOfTheFocusedCurrentViewProvesWhileAShowWaitsThatTheViewCanType) {
  struct Row {
    const char* what;
    bool asked;  // a should-change question; else a did-change nobody asked about
    bool currentView;
    bool firstResponder;
    bool proves;
  };
  const Row rows[] = {
      {"a key asked about", true, true, true, true},
      {"a commit of the input method", false, true, true, true},
      {"another view's key", true, false, true, false},
      {"a key in a view without the focus", true, true, false, false},
      {"a change of a view without the focus", false, true, false, false},
  };
  const std::u16string text = u"ab";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Sessions sessions;
    NoEffects effects;
    // The show comes first because the keyboard session notes an edit only while a show waits.
    // Left in Hidden, every row would read false, and the rows that expect no proof would pass for
    // the wrong reason.
    sessions.keyboard.handle(ShowProcessed{}, 0.0, effects);
    ASSERT_EQ(sessions.keyboard.state(), KeyboardState::PendingShow);
    if (row.asked) {
      sessions.text.shouldChange({.view = &text,
                                  .text = {text, {}},
                                  .location = 2,
                                  .replacement = u"c",
                                  .currentView = row.currentView,
                                  .firstResponder = row.firstResponder},
                                 noEmoji);
    } else {
      // The length is that of "ab" with one more unit, reported with no question before it, as
      // when an input method commits.
      sessions.text.didChange({.view = &text,
                               .length = 3,
                               .change = {.currentView = row.currentView},
                               .firstResponder = row.firstResponder});
    }
    // The tick is read and not handled, so the session stays in PendingShow and the flag is seen
    // before it can settle the show.
    EXPECT_EQ(sessions.keyboard.tick(0.1, false).userEdited, row.proves);
  }
}

// The scope follows from three things: whether there are rules, whether a judged text is known,
// and whether the change since then was one the session was asked about. The argument is the
// length of the text that the view now holds.
TEST(TextSession, AnEditIsValidatedAsAnEditOfTheTextJudgedLastWhenItsRangeIsKnown) {
  NKBNativeKeyboardConfiguration configuration;
  configuration.setCharacterValidation(NKB_VALIDATION_INTEGER);
  Sessions sessions;
  TextSession& session = sessions.text;
  EXPECT_EQ(session.validationScope(3), ValidationScope::None);  // no rules yet
  session.adoptRules(configuration);
  EXPECT_EQ(session.validationScope(3), ValidationScope::Whole);  // nothing judged yet
  // Besides finding nothing to change, this makes "123" the judged text, from which the first
  // typed key below counts as an edit.
  EXPECT_FALSE(session.validateWhole(u"123", {3, 3}).changed());

  // A key allowed and typed as asked: only the edit is judged, and the validator drops it.
  const std::u16string before = u"123";
  // One key as the view delivers it: the question first, then the did-change with the length the
  // view has afterwards. The key goes in at 3, the end of "123". Both calls name the view by the
  // same address, as does the engine's replacement further down.
  const auto type = [&](std::u16string_view key, std::int64_t length) {
    const EditVerdict verdict = session.shouldChange({.view = &before,
                                                      .text = {before, {}},
                                                      .location = 3,
                                                      .replacement = key,
                                                      .currentView = true,
                                                      .firstResponder = true},
                                                     noEmoji);
    EXPECT_EQ(session.didChange({.view = &before,
                                 .length = length,
                                 .change = {.currentView = true},
                                 .firstResponder = true}),
              EditRoute::Edit);
    return verdict;
  };
  EXPECT_EQ(type(u"x", 4), EditVerdict::Allow);
  EXPECT_EQ(session.validationScope(4), ValidationScope::Edit);
  // The "x" is no part of an integer, so the text shrinks from 4 units back to 3, a growth of -1.
  const ValidationChange dropped = session.validateEdit({u"123x", {}}, {4, 4});
  EXPECT_EQ(dropped.growth(), -1);
  // Written back as the session knows it: the next key is again an edit of the judged text.
  session.validatorChangeWritten({u"123x", {}}, dropped);
  // The length is 4 again, not 5: the dropped "x" has been written back, so "4" is typed onto
  // "123" and gives 3 + 1.
  EXPECT_EQ(type(u"4", 4), EditVerdict::Allow);
  EXPECT_EQ(session.validationScope(4), ValidationScope::Edit);
  EXPECT_FALSE(session.validateEdit({u"1234", {}}, {4, 4}).changed());

  // A change nobody asked about, and a text the engine put in the view, are judged whole.
  session.didChange({.view = &before, .length = 2, .change = {.currentView = true}});
  // With no question before the change, the session does not know which range was edited, so it
  // cannot judge a part. Judging the whole of "12" then gives it a text to start from again.
  EXPECT_EQ(session.validationScope(2), ValidationScope::Whole);
  EXPECT_FALSE(session.validateWhole(u"12", {2, 2}).changed());
  EXPECT_EQ(session.validationScope(2), ValidationScope::Edit);
  // The length stays 2, as in the text just judged, yet the scope goes back to the whole: an equal
  // length does not show that the text is the same.
  session.engineTextReplaced(&before, 7, 2);
  EXPECT_EQ(session.validationScope(2), ValidationScope::Whole);
}

// `relaying` answers from the gate alone. `tellsEngineNow` agrees with it except while a hide is
// ending a composition: then the commit passes a request in progress, though still not a waiting
// show.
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
    Sessions sessions(true);
    TextSession& session = sessions.text;
    if (row.hideEndsComposition) {
      // Opens the exception. Unmark means that the view still has marked text to let go, so a
      // commit is yet to come.
      ASSERT_EQ(session.endForRequest(true), TextSession::CompositionEnd::Unmark);
    }
    EXPECT_EQ(session.relaying(row.gate), row.relaying);
    EXPECT_EQ(session.tellsEngineNow(row.gate), row.tellsEngineNow);
    // Closes the exception, after which both answers agree in every row. For the hide behind a
    // request in progress, `tellsEngineNow` goes from true to false.
    session.requestEndedComposition();
    EXPECT_EQ(session.tellsEngineNow(row.gate), row.relaying);
  }
}

// Both calls return what the caller must do to the view: unmark it if it still has marked text, or
// just forget the composition if it has none. They differ in what the session keeps: a hide leaves
// the composition under way for the commit, a show drops it at once.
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
    Sessions sessions(row.compositionUnderWay);
    TextSession& session = sessions.text;
    EXPECT_EQ(row.discard ? session.discard(row.viewHasMarkedText)
                          : session.endForRequest(row.viewHasMarkedText),
              row.end);
    EXPECT_EQ(session.composing(), row.composingAfter);
  }
  // The commit takes the composition that was under way, which places the committed text.
  Sessions sessions(true);
  // Taking it also ends it, so the start and length must be used from the returned value.
  TextSession& session = sessions.text;
  const Composition ended = session.takeEndedComposition();
  EXPECT_EQ(ended.start, 1);
  EXPECT_EQ(ended.length, 2);
  EXPECT_FALSE(session.composing());
}

// `tellNow` both answers and stores: on true the engine is to be told at once, on false the
// refusal is kept until it is taken.
TEST(TextSession, RefusalsWaitForTheTextTheyLeftAndAReplacedTextDropsThem) {
  Sessions sessions;
  TextSession& session = sessions.text;
  EXPECT_TRUE(session.tellNow(NKB_EDIT_REFUSED_EMOJI, kOpen));
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_CHARACTER_LIMIT, kRequestInProgress));
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_VALIDATION, kShowWaiting));
  // The held refusals come out in the order they were made, without the emoji one that was told at
  // once. Taking them empties the list.
  EXPECT_EQ(session.takeHeldRefusals(),
            (std::vector<nkb_EditRefusedReason>{NKB_EDIT_REFUSED_CHARACTER_LIMIT,
                                                NKB_EDIT_REFUSED_VALIDATION}));
  EXPECT_TRUE(session.takeHeldRefusals().empty());

  // An update that only moves the selection keeps them; one that replaces the text drops them.
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_EMOJI, kRequestInProgress));
  // The first question is whether the text equals the view's, the second whether it is the agreed
  // one. Yes to the second leaves the text alone, so the refusal still fits what the view shows.
  session.planUpdate(
      false, [] { return false; }, [] { return true; });
  EXPECT_EQ(session.takeHeldRefusals().size(), 1u);
  EXPECT_FALSE(session.tellNow(NKB_EDIT_REFUSED_EMOJI, kRequestInProgress));
  // Now the text is not the agreed one and gets replaced, so a refusal about the old text would
  // have nothing to refer to.
  session.planUpdate(
      false, [] { return false; }, [] { return false; });
  EXPECT_TRUE(session.takeHeldRefusals().empty());
}

// A forced text is decided without a question. Otherwise a composition decides which one is asked:
// during it, whether the view already holds the text, and outside it, whether the text is the
// agreed one.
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
    Sessions sessions(row.compositionUnderWay);
    TextSession& session = sessions.text;
    int questions = 0;
    // Each callback counts itself before answering, so a comparison that is made needlessly fails
    // the row even when the plan is right.
    const UpdatePlan plan = session.planUpdate(
        row.forced, [&] { return ++questions, row.sameAsView; },
        [&] { return ++questions, row.isAgreed; });
    EXPECT_EQ(plan.applies, row.plan.applies);
    EXPECT_EQ(plan.replacesText, row.plan.replacesText);
    EXPECT_EQ(plan.endsComposition, row.plan.endsComposition);
    EXPECT_EQ(questions, row.questions);
    // The plan is not just advice: when it ends the composition, the session has already let it go
    // by the time the call returns.
    EXPECT_EQ(session.composing(), row.compositionUnderWay && !plan.endsComposition);
  }
}

// Each row after the first spoils one condition of a move that would be reported, so a failure
// points at the check that is missing.
TEST(TextSession, TheEngineHearsASelectionMoveOnlyWhenNothingElseCarriesIt) {
  const SelectionMove reported{.engineListens = true, .currentView = true};
  struct Row {
    const char* what;
    SelectionMove move;
    RelayGate gate;
    bool compositionUnderWay;
    bool reports;
    // Last and true by default, so that only the row about an unheard text has to spell it out.
    bool viewHoldsAgreedText = true;
  };
  // Works on a copy, so one row's change does not leak into the next.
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
      {"a text the engine has not heard", reported, kOpen, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Sessions sessions(row.compositionUnderWay);
    const TextSession& session = sessions.text;
    // Whether the view holds the agreed text is asked last, and only when all else allows.
    int asked = 0;
    EXPECT_EQ(session.reportsSelection(row.move, row.gate,
                                       [&] { return ++asked, row.viewHoldsAgreedText; }),
              row.reports);
    // The condition groups as (reports or text not agreed) ? 1 : 0. The question is asked once in
    // the first row, which reports, and once in the last, where its answer is what prevents the
    // report. The rows between are settled before it.
    EXPECT_EQ(asked, row.reports || !row.viewHoldsAgreedText ? 1 : 0);
  }
}

// The checks have an order: no view leaves nothing to relay, marked text goes as a composition
// step whether or not the texts agree, and only then does the agreed text decide between relaying
// the selection and the whole text.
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
