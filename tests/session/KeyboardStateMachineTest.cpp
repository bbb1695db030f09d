// The keyboard state machine's transitions, from tables: every state with every input that the
// bridge can give it in that state, and the time-outs at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "keyboard/session/KeyboardStateMachine.h"
#include "tests/session/PrintKeyboardState.h"

namespace nkb {

void PrintTo(const KeyboardActions& actions, std::ostream* os) {
  static const std::pair<KeyboardAction, const char*> kNames[] = {
      {KeyboardAction::TellCancel, "TellCancel"},
      {KeyboardAction::RecordPendingStart, "RecordPendingStart"},
      {KeyboardAction::RecordVisibleStart, "RecordVisibleStart"},
      {KeyboardAction::LoseFocus, "LoseFocus"},
      {KeyboardAction::RequestFocus, "RequestFocus"},
      {KeyboardAction::RefreshInputViews, "RefreshInputViews"},
      {KeyboardAction::TellShow, "TellShow"},
      {KeyboardAction::TellHide, "TellHide"},
      {KeyboardAction::TakeRequests, "TakeRequests"},
  };
  *os << "{";
  const char* separator = "";
  for (const auto& [action, name] : kNames) {
    if (!actions.has(action)) continue;
    *os << separator << name;
    separator = " ";
  }
  *os << "}";
}

namespace {

using enum KeyboardState;
using A = KeyboardAction;

const KeyboardState kAllStates[] = {Hidden, PendingShow, Visible, PendingHide, PendingReload};

struct Row {
  std::string what;
  KeyboardState from;
  KeyboardInput input;
  KeyboardState to;
  KeyboardActions actions;
};

void expectRows(const std::vector<Row>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what + " in " + keyboardStateName(row.from));
    const KeyboardTransition transition = nextKeyboardTransition(row.from, row.input);
    EXPECT_EQ(transition.state, row.to);
    EXPECT_EQ(transition.actions, row.actions);
  }
}

// Edges of a time limit: just before it, at it, just after it.
double before(double limit) {
  return std::nextafter(limit, 0.0);
}
double after(double limit) {
  return std::nextafter(limit, 2 * limit);
}

TEST(KeyboardStateMachine, RequestsMoveEveryStateAlike) {
  const KeyboardActions startTheWait = A::RecordPendingStart | A::RecordVisibleStart;
  std::vector<Row> rows;
  for (const KeyboardState state : kAllStates) {
    rows.push_back({"show on the same view", state, ShowProcessed{.viewSwitched = false},
                    PendingShow, startTheWait | A::RequestFocus | A::RefreshInputViews});
    rows.push_back({"view switched", state, ViewSwitched{}, PendingReload, A::LoseFocus});
    rows.push_back(
        {"hide", state, HideProcessed{}, PendingHide, A::RecordPendingStart | A::LoseFocus});
    // A restore while a show waits lets that wait go on.
    const KeyboardActions restoreTheWait =
        state == PendingShow ? A::RecordVisibleStart : startTheWait;
    rows.push_back({"restore", state, KeyboardRestored{}, PendingShow,
                    restoreTheWait | A::RequestFocus | A::RefreshInputViews});
  }
  // A switching show has just moved to PendingReload; it only starts the wait, and the pump
  // focuses the new view once the old keyboard has gone.
  rows.push_back({"show on a switched view", PendingReload, ShowProcessed{.viewSwitched = true},
                  PendingReload, startTheWait});
  expectRows(rows);
}

TEST(KeyboardStateMachine, AWillHideCancelsOnlyWhatTheUserDismissed) {
  const double grace = kUnrequestedHideGraceSeconds;
  const auto willHide = [](double seconds, bool autofill, bool height) {
    return KeyboardWillHide{.secondsSinceVisibleStart = seconds,
                            .autofillViewInCharge = autofill,
                            .heightRecorded = height};
  };
  // A cancelled view lets the focus go.
  const KeyboardActions cancel = A::TellCancel | A::LoseFocus;
  std::vector<Row> rows = {
      {"just inside the grace time", Visible, willHide(before(grace), false, true), Visible, {}},
      {"at the end of the grace time", Visible, willHide(grace, false, true), Hidden, cancel},
      {"after the grace time", Visible, willHide(after(grace), false, false), Hidden, cancel},
      {"long after the grace time", Visible, willHide(60, false, true), Hidden, cancel},
      {"an autofill view in charge", Visible, willHide(60, true, true), Visible, {}},
      {"a show waiting, a height seen", PendingShow, willHide(0, false, true), Hidden, cancel},
      {"a show waiting, a height seen, autofill", PendingShow, willHide(0, true, true), Hidden,
       cancel},
      {"a show waiting, no height yet", PendingShow, willHide(60, false, false), PendingShow, {}},
  };
  // A hide already under way, or a view switch, is not the user's doing.
  for (const KeyboardState state : {Hidden, PendingHide, PendingReload}) {
    for (const bool autofill : {false, true}) {
      rows.push_back({"any will-hide", state, willHide(60, autofill, true), state, {}});
      rows.push_back({"any will-hide", state, willHide(0, autofill, false), state, {}});
    }
  }
  expectRows(rows);
}

TEST(KeyboardStateMachine, OnlyAnAutofillViewLeftUnaskedIsACancel) {
  std::vector<Row> rows;
  for (const KeyboardState state : kAllStates) {
    rows.push_back({"an autofill view left", state, ViewEndedEditing{.autofillView = true}, Hidden,
                    A::TellCancel});
    rows.push_back({"an autofill view left by a request",
                    state,
                    ViewEndedEditing{.autofillView = true, .requestInProgress = true},
                    state,
                    {}});
    rows.push_back({"the main view left", state, ViewEndedEditing{}, state, {}});
  }
  expectRows(rows);
}

TEST(KeyboardStateMachine, PumpTicksSettleThePendingStates) {
  const double timeout = kPendingTimeoutSeconds;
  const auto tick = [](bool visible, double seconds) {
    return PumpTick{.keyboardVisible = visible, .secondsPending = seconds};
  };
  const auto edited = [](double seconds) {
    return PumpTick{.keyboardVisible = false, .secondsPending = seconds, .userEdited = true};
  };
  const KeyboardActions shown = A::TellShow | A::TakeRequests;
  const KeyboardActions hidden = A::RecordVisibleStart | A::TellHide | A::TakeRequests;
  std::vector<Row> rows = {
      // A show waits for the keyboard, asking for the focus again, up to and including 1.5 s.
      {"show waiting", PendingShow, tick(false, 0), PendingShow, A::RequestFocus},
      {"show waiting", PendingShow, tick(false, before(timeout)), PendingShow, A::RequestFocus},
      {"show waiting", PendingShow, tick(false, timeout), PendingShow, A::RequestFocus},
      {"show timed out", PendingShow, tick(false, after(timeout)), Visible,
       A::RequestFocus | A::TellShow | A::TakeRequests},
      {"keyboard up", PendingShow, tick(true, 0), Visible, shown},
      {"keyboard up", PendingShow, tick(true, timeout), Visible, shown},
      {"keyboard up", PendingShow, tick(true, after(timeout)), Visible, shown},
      // An edit of the focused view proves that it can type: no soft keyboard need come.
      {"user edited", PendingShow, edited(0), Visible, shown | A::RequestFocus},
      {"user edited", PendingShow, edited(timeout), Visible, shown | A::RequestFocus},
      {"user edited", PendingShow, edited(after(timeout)), Visible, shown | A::RequestFocus},
      {"user edited, keyboard up", PendingShow, PumpTick{true, 0, true}, Visible, shown},
      // A hide waits for the keyboard to go, resigning again, up to and including 1.5 s.
      {"hide waiting", PendingHide, tick(true, 0), PendingHide, A::LoseFocus},
      {"hide waiting", PendingHide, tick(true, before(timeout)), PendingHide, A::LoseFocus},
      {"hide waiting", PendingHide, tick(true, timeout), PendingHide, A::LoseFocus},
      {"hide timed out", PendingHide, tick(true, after(timeout)), Hidden, hidden},
      {"keyboard gone", PendingHide, tick(false, 0), Hidden, hidden},
      {"keyboard gone", PendingHide, tick(false, timeout), Hidden, hidden},
      {"keyboard gone", PendingHide, tick(false, after(timeout)), Hidden, hidden},
      // A switched view waits for the old keyboard without a time limit, and takes no requests
      // in the pass that focuses it.
      {"old keyboard up", PendingReload, tick(true, 0), PendingReload, {}},
      {"old keyboard up", PendingReload, tick(true, 60), PendingReload, {}},
      {"old keyboard gone", PendingReload, tick(false, 0), PendingShow,
       A::RequestFocus | A::RefreshInputViews},
      {"old keyboard gone", PendingReload, tick(false, 60), PendingShow,
       A::RequestFocus | A::RefreshInputViews},
  };
  // Settled states only take the requests; an edit moves no state but a waiting show.
  for (const KeyboardState state : {Hidden, Visible}) {
    for (const bool visible : {false, true}) {
      rows.push_back({"settled", state, tick(visible, 0), state, A::TakeRequests});
      rows.push_back({"settled", state, tick(visible, 60), state, A::TakeRequests});
    }
    rows.push_back({"settled, user edited", state, edited(0), state, A::TakeRequests});
  }
  rows.push_back({"hide waiting, user edited", PendingHide, PumpTick{true, 0, true}, PendingHide,
                  A::LoseFocus});
  rows.push_back(
      {"old keyboard up, user edited", PendingReload, PumpTick{true, 0, true}, PendingReload, {}});
  expectRows(rows);
}

}  // namespace
}  // namespace nkb
