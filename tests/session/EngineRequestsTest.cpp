// The engine's requests to a session on their own: what carrying out a show, an update, a hide, a
// restore and a request for the text asks of the views and the engine, in which order and in
// which state, with no view and no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "keyboard/session/EngineRequests.h"
#include "tests/support/JsonDocuments.h"

namespace nkb {
namespace {

using Effects = std::vector<std::string>;

// Records each effect; the session's own effects with the state it was in. Deferred steps wait
// until the test's clock reaches them.
class RecordedEffects final : public EngineRequestEffects, public TextEffects {
 public:
  explicit RecordedEffects(const KeyboardSession& session) : session_(session) {}

  void tellCancel() override { noteInState("cancel"); }
  void tellShow() override { noteInState("show"); }
  void tellHide() override { noteInState("hide"); }
  void loseFocus() override { noteInState("resign"); }
  void requestFocus() override { noteInState("focus"); }
  void refreshInputViews() override { noteInState("reload"); }

  void adoptRules(const NKBNativeKeyboardConfiguration&) override { note("rules"); }
  void switchView(ViewChoice view) override {
    note("view " + std::to_string(view.autofillType) + (view.multiline ? " multi" : " single"));
  }
  void applyTraits(const NKBNativeKeyboardConfiguration&) override { note("traits"); }
  bool setText(const std::u16string& text, Selection selection, bool forced) override {
    note(std::string(forced ? "force " : "set ") + std::string(text.begin(), text.end()) + " " +
         std::to_string(selection.start) + "-" + std::to_string(selection.end) +
         (session_.requestInProgress() ? " (in progress)" : ""));
    return textChanges;
  }
  void discardComposition() override { note("discard composition"); }
  void endComposition() override { note("end composition"); }
  void relayAppliedUpdate() override { note("relay back"); }
  void settleEditsMadeWhileWaiting() override { note("settle"); }
  std::uint64_t textsRelayed() const override { return relayed; }
  std::uint64_t engineTextsSent() const override { return sent; }
  void engineTextsTaken(std::uint64_t count) override { note("taken " + std::to_string(count)); }
  void reportHeight(KeyboardState state) override {
    note(std::string("height@") + keyboardStateName(state));
  }
  bool viewFocused() const override { return focused; }
  void runLater(double seconds, std::function<void(double now)> step) override {
    note("later " + std::to_string(seconds).substr(0, 3));
    deferred_.push_back({now_ + seconds, std::move(step)});
  }

  // Moves the clock to `time`, running each deferred step that falls due, in due-time order.
  void advanceTo(double time) {
    for (;;) {
      const auto due =
          std::min_element(deferred_.begin(), deferred_.end(),
                           [](const Deferred& a, const Deferred& b) { return a.time < b.time; });
      if (due == deferred_.end() || due->time > time) break;
      now_ = due->time;
      auto step = std::move(due->step);
      deferred_.erase(due);
      note("at " + std::to_string(now_).substr(0, 3));
      step(now_);
    }
    now_ = time;
  }

  // The effects since the last call.
  Effects take() { return std::exchange(effects_, {}); }

  bool textChanges = true;  // what setText answers
  bool focused = false;     // what viewFocused answers
  std::uint64_t relayed = 0;
  std::uint64_t sent = 0;

 private:
  struct Deferred {
    double time;
    std::function<void(double)> step;
  };

  void note(std::string line) { effects_.push_back(std::move(line)); }
  void noteInState(const char* name) {
    note(std::string(name) + "@" + keyboardStateName(session_.state()));
  }

  const KeyboardSession& session_;
  Effects effects_;
  std::vector<Deferred> deferred_;
  double now_ = 0;
};

std::shared_ptr<NKBKeyboardShowEvent> showRequest(std::u16string text, const char* json = "{}") {
  const auto length = static_cast<std::int32_t>(text.size());
  return std::make_shared<NKBKeyboardShowEvent>(
      std::move(text), length, length,
      NKBNativeKeyboardConfiguration::fromJSONText(json, nkb::test::jsonReader()));
}

std::shared_ptr<NKBTextEditUpdateEvent> updateRequest(std::u16string text,
                                                      std::uint64_t textsHeard = 0) {
  return std::make_shared<NKBTextEditUpdateEvent>(std::move(text), 0, 1, textsHeard);
}

struct Fixture {
  KeyboardSession session;
  EngineRequests requests{session};
  RecordedEffects effects{session};

  // A session whose keyboard is up for a field shown in the plain single-line view.
  void showAndArrive() {
    requests.queueShow(showRequest(u"a"));
    requests.pumpTick(0.0, false, effects, effects);
    requests.pumpTick(0.1, true, effects, effects);
    effects.take();
  }
};

TEST(EngineRequests, AShowSetsUpItsViewAndFocusesItAtOnceOrOnceThePreviousKeyboardHasGone) {
  struct Case {
    const char* configuration;
    Effects expected;
    ViewChoice view;
  };
  const Effects inTheSameView = {"discard composition",
                                 "rules",
                                 "traits",
                                 "force x 1-1 (in progress)",
                                 "focus@PendingShow",
                                 "reload@PendingShow",
                                 "taken 0",
                                 "height@PendingShow"};
  const auto inAnotherView = [](const char* view) {
    return Effects{"discard composition",       "rules",   "resign@PendingReload", view, "traits",
                   "force x 1-1 (in progress)", "taken 0", "height@PendingReload"};
  };
  const Case cases[] = {
      {"{}", inTheSameView, {}},
      {R"({"lineType":0,"autofillType":0})", inTheSameView, {}},
      {R"({"lineType":2})", inAnotherView("view 0 multi"), {0, true}},
      // The autofill type's own view, single-line whatever the line type says.
      {R"({"lineType":2,"autofillType":3})", inAnotherView("view 3 single"), {3, false}},
      {"not json", inTheSameView, {}},  // no configuration: every default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configuration);
    Fixture f;
    f.requests.queueShow(showRequest(u"x", c.configuration));
    f.requests.pumpTick(0.0, false, f.effects, f.effects);
    EXPECT_EQ(f.effects.take(), c.expected);
    EXPECT_EQ(f.requests.currentView(), c.view);
    EXPECT_TRUE(f.session.requestInProgress());  // until the keyboard has followed
    EXPECT_FALSE(f.requests.atRest());
  }
}

TEST(EngineRequests, AShownFieldIsSettledOnceItsKeyboardArrivesUnlessTheEngineAskedForMore) {
  Fixture f;
  f.requests.queueShow(showRequest(u"a"));
  f.requests.pumpTick(0.0, false, f.effects, f.effects);
  f.effects.take();
  f.requests.pumpTick(0.1, true, f.effects, f.effects);
  EXPECT_EQ(f.effects.take(), (Effects{"show@Visible", "settle", "taken 0", "height@Visible"}));
  EXPECT_TRUE(f.requests.atRest());

  // A second show queued before the first one's keyboard arrived: the first field's text is not
  // settled, the second show is carried out at once in the same view.
  Fixture g;
  g.requests.queueShow(showRequest(u"a"));
  g.requests.pumpTick(0.0, false, g.effects, g.effects);
  g.requests.queueShow(showRequest(u"b"));
  g.effects.sent = 2;
  g.effects.take();
  g.requests.pumpTick(0.1, true, g.effects, g.effects);
  EXPECT_EQ(g.effects.take(), (Effects{"show@Visible", "discard composition", "rules", "traits",
                                       "force b 1-1 (in progress)", "focus@PendingShow",
                                       "reload@PendingShow", "taken 2", "height@PendingShow"}));
}

TEST(EngineRequests, OnlyTheNewestUpdateIsAppliedAndRelayedBackWhenTheUsersKeysOvertookIt) {
  struct Case {
    const char* name;
    bool textChanges;       // the update changed the view's text or selection
    std::uint64_t relayed;  // texts relayed by the time it is applied (it heard of none)
    bool showQueuedBehind;  // a show queued after it
    Effects expected;
  };
  const Case cases[] = {
      {"heard every relay", true, 0, false, {"set new 0-1 (in progress)", "taken 0"}},
      {"overtaken by keys", true, 1, false, {"set new 0-1 (in progress)", "relay back", "taken 0"}},
      {"overtaken, but changed nothing", false, 1, false, {"set new 0-1 (in progress)", "taken 0"}},
      // The show would take the relayed text for its own field.
      {"overtaken, a show queued behind",
       true,
       1,
       true,
       {"set new 0-1 (in progress)", "discard composition", "rules", "traits",
        "force s 1-1 (in progress)", "focus@PendingShow", "reload@PendingShow", "taken 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.showAndArrive();
    f.requests.queueUpdate(updateRequest(u"stale"));
    f.requests.queueUpdate(updateRequest(u"new"));
    if (c.showQueuedBehind) f.requests.queueShow(showRequest(u"s"));
    f.effects.textChanges = c.textChanges;
    f.effects.relayed = c.relayed;
    f.requests.pumpTick(1.0, true, f.effects, f.effects);
    Effects expected = c.expected;
    expected.push_back(c.showQueuedBehind ? "height@PendingShow" : "height@Visible");
    EXPECT_EQ(f.effects.take(), expected);
    EXPECT_EQ(f.session.requestInProgress(), c.showQueuedBehind);
  }
}

TEST(EngineRequests, ARequestWaitsForTheKeyboardOfTheShowBeforeIt) {
  Fixture f;
  f.requests.queueShow(showRequest(u"a"));
  f.requests.pumpTick(0.0, false, f.effects, f.effects);
  f.requests.queueUpdate(updateRequest(u"u"));
  f.effects.take();
  f.requests.pumpTick(0.1, false, f.effects, f.effects);
  EXPECT_EQ(f.effects.take(), (Effects{"focus@PendingShow"}));
  // The update sets the text anyway: what was typed meanwhile is not settled first.
  f.requests.pumpTick(0.2, true, f.effects, f.effects);
  EXPECT_EQ(f.effects.take(),
            (Effects{"show@Visible", "set u 0-1 (in progress)", "taken 0", "height@Visible"}));
  EXPECT_TRUE(f.requests.atRest());
}

TEST(EngineRequests, AHideCommitsTheCompositionBeforeTheViewLetsTheKeyboardGo) {
  Fixture f;
  f.showAndArrive();
  f.requests.queueHide();
  f.requests.pumpTick(1.0, true, f.effects, f.effects);
  EXPECT_EQ(f.effects.take(),
            (Effects{"end composition", "resign@PendingHide", "taken 0", "height@PendingHide"}));
  EXPECT_TRUE(f.session.requestInProgress());
  f.requests.pumpTick(1.1, false, f.effects, f.effects);
  EXPECT_EQ(f.effects.take(), (Effects{"hide@Hidden", "taken 0", "height@Hidden"}));
  EXPECT_TRUE(f.requests.atRest());
}

TEST(EngineRequests, DeferredRequestsTakeTheirStepsAtTheirTimes) {
  {
    SCOPED_TRACE("the request for the text borrows the focus, outside the state machine");
    Fixture f;
    f.showAndArrive();
    f.requests.requestTextEditUpdate(f.effects);
    EXPECT_EQ(f.effects.take(), (Effects{"later 0.1"}));
    f.effects.advanceTo(3.5);
    EXPECT_EQ(f.effects.take(),
              (Effects{"at 0.1", "focus@Visible", "reload@Visible", "later 3.5"}));
    f.effects.advanceTo(3.59);
    EXPECT_TRUE(f.effects.take().empty());
    f.effects.advanceTo(3.65);
    EXPECT_EQ(f.effects.take(), (Effects{"at 3.6", "resign@Visible"}));
    EXPECT_EQ(f.session.state(), KeyboardState::Visible);
  }
  {
    SCOPED_TRACE("a restore waits for the keyboard from the time it runs");
    Fixture f;
    f.requests.restore(f.effects);
    EXPECT_EQ(f.effects.take(), (Effects{"later 0.1"}));
    EXPECT_EQ(f.session.state(), KeyboardState::Hidden);
    f.effects.advanceTo(0.15);
    EXPECT_EQ(f.effects.take(), (Effects{"at 0.1", "focus@PendingShow", "reload@PendingShow"}));
    f.requests.pumpTick(0.2, false, f.effects, f.effects);
    EXPECT_EQ(f.effects.take(), (Effects{"focus@PendingShow"}));
  }
}

}  // namespace
}  // namespace nkb
