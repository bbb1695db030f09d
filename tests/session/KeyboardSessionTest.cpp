// The keyboard session on its own: what it asks of the views and the engine, in which order and
// in which state, and the time-outs counted from the time stamps it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "keyboard/session/KeyboardSession.h"

namespace nkb {
namespace {

// Records each effect with the state the session was in when it asked for it.
class RecordedEffects final : public SessionEffects {
 public:
  explicit RecordedEffects(const KeyboardSession& session) : session_(session) {}

  void tellCancel() override { note("cancel"); }
  void tellShow() override { note("show"); }
  void tellHide() override { note("hide"); }
  void loseFocus() override { note("resign"); }
  void requestFocus() override { note("focus"); }
  void refreshInputViews() override { note("reload"); }

  // The effects since the last call, each as "name@State".
  std::vector<std::string> take() { return std::exchange(effects_, {}); }

 private:
  void note(const char* name) {
    effects_.push_back(std::string(name) + "@" + keyboardStateName(session_.state()));
  }

  const KeyboardSession& session_;
  std::vector<std::string> effects_;
};

using Effects = std::vector<std::string>;

TEST(KeyboardSession, AShowRunsToVisibleAndAnUnaskedHideCancelsItAfterTheGrace) {
  KeyboardSession session;
  RecordedEffects effects(session);
  session.handle(ShowProcessed{}, 10.0, effects);
  EXPECT_EQ(effects.take(), (Effects{"focus@PendingShow", "reload@PendingShow"}));
  session.handle(session.tick(10.2, false), 10.2, effects);
  EXPECT_EQ(effects.take(), (Effects{"focus@PendingShow"}));
  const auto done = session.handle(session.tick(10.3, true), 10.3, effects);
  EXPECT_TRUE(done.has(KeyboardAction::TakeRequests));
  EXPECT_EQ(effects.take(), (Effects{"show@Visible"}));

  // The grace counts from the show request, not from the keyboard's arrival.
  const double graceEnd = 10.0 + kUnrequestedHideGraceSeconds;
  session.handle(session.willHide(std::nextafter(graceEnd, 0.0), false, true, true), 10.4, effects);
  EXPECT_EQ(session.state(), KeyboardState::Visible);
  EXPECT_TRUE(effects.take().empty());
  session.handle(session.willHide(graceEnd, false, true, true), graceEnd, effects);
  // The engine hears the cancel while the state is still the one it cancels; the view lets go.
  EXPECT_EQ(effects.take(), (Effects{"cancel@Visible", "resign@Hidden"}));
  EXPECT_EQ(session.state(), KeyboardState::Hidden);
}

// The session notes an edit only while a show waits, and each wait starts without one.
TEST(KeyboardSession, AUserEditCountsForTheShowThatWaits) {
  KeyboardSession session;
  RecordedEffects effects(session);
  session.userEdited();  // Hidden: no show waits
  session.handle(ShowProcessed{}, 1.0, effects);
  EXPECT_FALSE(session.tick(1.1, false).userEdited);
  session.userEdited();
  EXPECT_TRUE(session.tick(1.1, false).userEdited);
  session.handle(ShowProcessed{}, 1.1, effects);  // a new wait
  EXPECT_FALSE(session.tick(1.2, false).userEdited);
  session.userEdited();
  effects.take();
  session.handle(session.tick(1.2, false), 1.2, effects);
  EXPECT_EQ(effects.take(), (Effects{"focus@Visible", "show@Visible"}));
  EXPECT_FALSE(session.tick(1.3, false).userEdited) << "Visible: nothing waits";
}

TEST(KeyboardSession, APendingHideTimesOutFromItsOwnStart) {
  KeyboardSession session;
  RecordedEffects effects(session);
  session.handle(ShowProcessed{}, 1.0, effects);
  session.handle(session.tick(1.1, true), 1.1, effects);
  effects.take();
  session.handle(HideProcessed{}, 20.0, effects);
  EXPECT_EQ(effects.take(), (Effects{"resign@PendingHide"}));
  const double timeOut = 20.0 + kPendingTimeoutSeconds;
  session.handle(session.tick(timeOut, true), timeOut, effects);
  EXPECT_EQ(effects.take(), (Effects{"resign@PendingHide"}));  // still waiting, asks again
  const double late = std::nextafter(timeOut, 2 * timeOut);
  session.handle(session.tick(late, true), late, effects);
  EXPECT_EQ(effects.take(), (Effects{"hide@Hidden"}));
}

TEST(KeyboardSession, ASwitchedViewIsFocusedOnceThePreviousKeyboardHasGone) {
  KeyboardSession session;
  RecordedEffects effects(session);
  session.handle(ShowProcessed{}, 0.0, effects);
  session.handle(session.tick(0.1, true), 0.1, effects);
  effects.take();
  session.handle(ViewSwitched{}, 5.0, effects);
  session.handle(ShowProcessed{.viewSwitched = true}, 5.0, effects);
  EXPECT_EQ(effects.take(), (Effects{"resign@PendingReload"}));
  session.handle(session.tick(5.1, true), 5.1, effects);
  EXPECT_TRUE(effects.take().empty());
  session.handle(session.tick(5.2, false), 5.2, effects);
  EXPECT_EQ(effects.take(), (Effects{"focus@PendingShow", "reload@PendingShow"}));
  // The wait for the new keyboard counts from the show request.
  const double timeOut = 5.0 + kPendingTimeoutSeconds;
  session.handle(session.tick(timeOut, false), timeOut, effects);
  EXPECT_EQ(effects.take(), (Effects{"focus@PendingShow"}));
}

TEST(KeyboardSession, LeavingAnAutofillViewOnItsOwnIsTheUsersCancel) {
  struct Case {
    bool autofillView;
    bool requestInProgress;
    Effects expected;
  };
  const Case cases[] = {
      {true, false, {"cancel@Visible"}},
      {true, true, {}},  // an engine request moved the focus
      {false, false, {}},
      {false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.autofillView << c.requestInProgress);
    KeyboardSession session;
    RecordedEffects effects(session);
    session.handle(ShowProcessed{}, 0.0, effects);
    session.handle(session.tick(0.1, true), 0.1, effects);
    effects.take();
    session.setRequestInProgress(c.requestInProgress);
    session.viewEndedEditing(c.autofillView, 0.2, effects);
    EXPECT_EQ(effects.take(), c.expected);
    // A cancelled session is hidden: no keyboard is up for it any more.
    EXPECT_EQ(session.state(), c.expected.empty() ? KeyboardState::Visible : KeyboardState::Hidden);
  }
}

}  // namespace
}  // namespace nkb
