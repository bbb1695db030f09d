#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FakeEngine.h"

namespace platform::sim {
class SimulatedDevice;
}
class NKBNativeKeyboard;

// The invariants of a keyboard session on the simulated device, for the random session test and
// the session fuzzer alike. It follows what the engine believes (from the commands the engine
// gives and the callbacks that its FakeEngine records) and holds it against the bridge and the
// device. Problems are collected as sentences; the caller turns them into failures.
//
// The driver reports each engine command and wraps each user edit; it calls followCallbacks
// after every step, and checkQuietPoint once it has let the clock run past every time-out with
// no command in between.
class SessionInvariants {
 public:
  explicit SessionInvariants(FakeEngine& engine) : engine_(engine) {}
  SessionInvariants(const SessionInvariants&) = delete;
  SessionInvariants& operator=(const SessionInvariants&) = delete;

  // A fresh session on the current device, before or after its bridge is created. The callbacks
  // recorded until now are not followed.
  void begin();

  // --- What the engine does ---------------------------------------------------------------------

  void engineShowed(const std::u16string& text, std::int32_t start, std::int32_t end);
  // An update pushes only what differs from the last text and selection exchanged, by design:
  // an edit not yet relayed, or a selection the user moved, may stay in the view.
  void engineUpdated(const std::u16string& text, std::int32_t start, std::int32_t end);
  void engineHid();
  // The engine asked for the keyboard again, bypassing its queued requests: the show that
  // answers may come without a hide after an earlier hide request.
  void engineRestored();

  // --- What the user does -----------------------------------------------------------------------

  // Runs a user action that may edit a text input (typing, pasting, return, delete, autofill).
  void userEdits(const std::function<void()>& edit);
  // The user moved the selection: the engine knows it only if the bridge reports the move
  // (onSelectionChanged, followed with the callbacks).
  void userSelected();
  // Autofill gave a password (UTF-8) that must never reach the system log.
  void passwordAutofilled(std::string password);

  // --- Checks -----------------------------------------------------------------------------------

  // Follows the callbacks recorded since the last call: a show never comes while a hide request
  // is unanswered; a show whose view the user edited while it waited completes within one pump
  // pass; a relayed selection lies inside its text; a reported height is 0 or the
  // device keyboard's height in pixels; a composition update repeats the text and selection of
  // the text edit just before it; a refused edit names a known reason; the bridge composes
  // exactly while its view holds marked text. Reads the system log for autofilled passwords.
  void followCallbacks();
  // After a step: a hide request taken by the pump since the engine heard a show must be
  // answered before the next show.
  void noteHideRequestTaken();
  // When nothing is queued or in progress, lets the pump take what the engine sent (0.1 s) and
  // compares the engine's text with the focused view's.
  void checkTextsAgree();
  // At rest, the clock run past every time-out: the engine's text and selection equal the
  // focused view's; the selection lies inside the text; the bridge's state agrees with the
  // keyboard; a hidden bridge has reported its hide and a height of 0, a visible one the height
  // of the keyboard that is up; the engine knows the hardware keyboard.
  void checkQuietPoint();

  std::vector<std::string> takeProblems() { return std::exchange(problems_, {}); }
  // How often the texts were compared: a session that never reaches a quiet point proves
  // nothing.
  int comparisons() const { return comparisons_; }
  // How many composition updates came (their end included): sessions that draw compositions
  // must compose, or the check proves nothing.
  int compositionUpdates() const { return compositionUpdates_; }

 private:
  NKBNativeKeyboard& bridge() const;
  platform::sim::SimulatedDevice& device() const;
  void problem(std::string sentence) { problems_.push_back(std::move(sentence)); }
  // Notes the restores whose step has run by now; with `requestNow`, the engine asks for a show
  // or hide now, which overtakes the rest.
  void settleRestores(bool requestNow);
  void followTextEdit(const std::string& call);
  void followSelection(const std::string& call);
  void followHeight(const std::string& call);
  void followCompositionUpdate(const std::string& call);
  void checkComposition();
  // Whether the engine's belief may be held against the view now.
  bool engineKnowsTheText() const;
  void compareWithFocusedView();
  void checkStateAgreesWithKeyboard();
  void checkHiddenWasReported();
  void checkShownHeightReported();
  void checkHardwareKeyboardKnown();

  FakeEngine& engine_;
  std::vector<std::string> problems_;
  std::size_t callbacksSeen_ = 0;
  int comparisons_ = 0;
  int compositionUpdates_ = 0;
  // The last text-edit callback, when it was the last callback: a composition update follows it
  // at once.
  std::string lastTextCall_;

  // What the engine believes its field holds: what it last sent or last received.
  std::string engineText_;
  // The selection it last sent (when inside the text) or received; none once the user moved it.
  std::optional<std::pair<std::int32_t, std::int32_t>> engineSelection_;
  // A user edit that the bridge could not relay yet (a request was in progress): the engine
  // learns of it with the next relayed edit.
  bool unrelayedEdit_ = false;
  // While an engine update may still be queued: what the view held before it, which is what it
  // holds again if a newer update supersedes the queued one (only the newest is applied). The
  // user's actions and the relayed edits meanwhile change both.
  struct ViewBelief {
    std::optional<std::pair<std::int32_t, std::int32_t>> selection;
    bool unrelayedEdit = false;
  };
  std::optional<ViewBelief> beforeQueuedUpdate_;
  // Likewise a show request that the pump may not have taken yet: an edit relayed meanwhile is
  // the previous field's, and the show then replaces the view's text.
  bool showQueued_ = false;
  // An onKeyboardShow has come and no onKeyboardHide or onKeyboardCancel since.
  bool showOpen_ = false;
  // The pump has taken a hide request since that show (and no show request after it in the
  // same pass, which would supersede it): a hide or cancel must come before the next show.
  bool hideRequestedSinceShow_ = false;
  // When the step of each restore asked for is due; a show or hide asked for before then
  // overtakes it. A restore carried out after a hide was taken brings the keyboard back
  // without ending the show: its show may come without a hide or cancel between.
  std::vector<double> restoreStepsDue_;
  std::optional<double> restoreCarriedOutAt_;
  // The end of the last step, and the start of the step in which the hide was taken.
  double lastStepEndedAt_ = 0;
  double hideTakenAfter_ = 0;
  // The text and selection of the engine's last show request.
  std::optional<std::pair<std::u16string, std::pair<std::int32_t, std::int32_t>>> lastShow_;
  // When the user edited the focused view while its show waited: the next pump pass completes the
  // show, so the engine hears it (or a cancel) within one pass.
  std::optional<double> showProvedAt_;
  // The last height and hardware-keyboard state the engine heard, if any.
  std::optional<std::uint64_t> lastHeight_;
  bool hardwareKeyboard_ = false;
  std::vector<std::string> passwords_;
};
