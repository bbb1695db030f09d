#include "keyboard/session/EngineRequests.h"

#include "keyboard/events/NKBKeyboardHideEvent.h"

namespace nkb {

// --- Queueing -----------------------------------------------------------------------------------

void EngineRequests::queueShow(std::shared_ptr<NKBKeyboardShowEvent> show) {
  // Counted before the queue holds it, so that the pump never takes one not yet counted.
  showsWaiting_.fetch_add(1, std::memory_order_acq_rel);
  showsAndHidesAsked_.fetch_add(1, std::memory_order_acq_rel);
  keyboardWanted_.fetch_add(1, std::memory_order_acq_rel);
  lastAskedForKeyboard_.store(true, std::memory_order_release);
  queue_.enqueue(std::move(show));
}

void EngineRequests::queueHide() {
  showsAndHidesAsked_.fetch_add(1, std::memory_order_acq_rel);
  lastAskedForKeyboard_.store(false, std::memory_order_release);
  queue_.enqueue(std::make_shared<NKBKeyboardHideEvent>());
}

void EngineRequests::queueUpdate(std::shared_ptr<NKBTextEditUpdateEvent> update) {
  // Newest first, so the pump never takes an update newer than the slot.
  {
    std::lock_guard lock(newestUpdateLock_);
    newestUpdate_ = update;
  }
  queue_.enqueue(std::move(update));
}

std::shared_ptr<NKBTextEditUpdateEvent> EngineRequests::newestUpdate() const {
  std::lock_guard lock(newestUpdateLock_);
  return newestUpdate_;
}

// --- Deferred requests --------------------------------------------------------------------------

void EngineRequests::restore(EngineRequestEffects& effects) {
  // Ordered among the queued requests by when the engine asked: the last request wins.
  const std::uint64_t asked = showsAndHidesAsked_.load(std::memory_order_acquire);
  keyboardWanted_.fetch_add(1, std::memory_order_acq_rel);
  lastAskedForKeyboard_.store(true, std::memory_order_release);
  effects.runLater(kDeferredStepSeconds, [this, &effects, asked](double now) {
    // A show or hide asked for after the restore decides instead.
    if (showsAndHidesAsked_.load(std::memory_order_acquire) != asked) return;
    // A hide asked for before it, and not taken yet, is overtaken.
    restoredAfter_ = asked;
    keyboardWanted_.fetch_add(1, std::memory_order_acq_rel);
    session_.handle(KeyboardRestored{}, now, effects);
  });
}

void EngineRequests::requestTextEditUpdate(EngineRequestEffects& effects) {
  // Around the state machine: the session's state does not follow this borrowed focus. The
  // focus is given back only if this request gave it (the view did not hold it already), and
  // not once a show or restore has been asked for or carried out since while the engine's last
  // request still wants the keyboard: the focus is then the engine's. (A hide asked for last
  // wants the focus gone too.)
  const std::uint64_t wanted = keyboardWanted_.load(std::memory_order_acquire);
  effects.runLater(kDeferredStepSeconds, [this, &effects, wanted](double) {
    // A show or hide under way moves the focus itself: a borrowed focus would fight it (and keep
    // up the keyboard that a switch of views waits to see go).
    const KeyboardState state = session_.state();
    if (state != KeyboardState::Visible && state != KeyboardState::Hidden) return;
    const bool gave = !effects.viewFocused();
    effects.requestFocus();
    effects.refreshInputViews();
    if (!gave) return;
    effects.runLater(kTemporaryFocusSeconds, [this, &effects, wanted](double) {
      const bool engineWantsTheKeyboard =
          keyboardWanted_.load(std::memory_order_acquire) != wanted &&
          lastAskedForKeyboard_.load(std::memory_order_acquire);
      if (!engineWantsTheKeyboard) effects.loseFocus();
    });
  });
}

// --- The update pump ----------------------------------------------------------------------------

void EngineRequests::pumpTick(double now, bool keyboardVisible, EngineRequestEffects& effects,
                              TextEffects& text) {
  const auto done = session_.handle(session_.tick(now, keyboardVisible), now, effects);
  if (!done.has(KeyboardAction::TakeRequests)) return;  // still waiting for the keyboard
  session_.setRequestInProgress(false);
  // Unless the engine has asked for more since: its newer show or update sets the text anyway,
  // and it would take this text for that request's field.
  if (done.has(KeyboardAction::TellShow) && !hasQueued()) text.settleEditsMadeWhileWaiting();
  takeRequests(now, effects, text);
  effects.reportHeight(session_.state());
}

void EngineRequests::takeRequests(double now, EngineRequestEffects& effects, TextEffects& text) {
  // Every text the engine has sent by now is queued, and taken below.
  const std::uint64_t textsSent = text.engineTextsSent();
  session_.setRequestInProgress(false);
  while (auto event = queue_.dequeue()) {
    // A show or hide stays in progress until the keyboard has followed it.
    session_.setRequestInProgress(true);
    switch (event->getType()) {
      case EventType::TextEditUpdate:
        update(*event, text);
        session_.setRequestInProgress(false);
        break;
      case EventType::KeyboardShow:
        ++showsAndHidesTaken_;
        showsWaiting_.fetch_sub(1, std::memory_order_acq_rel);
        keyboardWanted_.fetch_add(1, std::memory_order_acq_rel);
        show(static_cast<const NKBKeyboardShowEvent&>(*event), now, effects, text);
        break;
      case EventType::KeyboardHide:
        // A restore asked for after this hide has brought the keyboard back already.
        if (++showsAndHidesTaken_ <= restoredAfter_) {
          session_.setRequestInProgress(false);
          break;
        }
        hide(now, effects, text);
        break;
    }
  }
  text.engineTextsTaken(textsSent);
}

// --- Show and hide ------------------------------------------------------------------------------

namespace {

// A show request without a configuration reads every setting as 0, false or none.
const NKBNativeKeyboardConfiguration& configurationOf(const NKBKeyboardShowEvent& show) {
  static const NKBNativeKeyboardConfiguration kDefaults;
  return show.configuration() ? *show.configuration() : kDefaults;
}

}  // namespace

void EngineRequests::show(const NKBKeyboardShowEvent& show, double now,
                          EngineRequestEffects& effects, TextEffects& text) {
  text.discardComposition();
  const auto& configuration = configurationOf(show);
  text.adoptRules(configuration);
  const bool switched = chooseView(
      ViewChoice::of(configuration.autofillType(), configuration.lineType() != 0), now, effects);
  effects.applyTraits(configuration);
  text.setText(show.text(), {show.selectionStartPosition(), show.selectionEndPosition()}, true);
  // A switched view is focused by the pump once the previous view's keyboard has gone.
  session_.handle(ShowProcessed{.viewSwitched = switched}, now, effects);
}

bool EngineRequests::chooseView(ViewChoice wanted, double now, EngineRequestEffects& effects) {
  if (wanted == currentView_) return false;
  session_.handle(ViewSwitched{}, now, effects);  // while the previous view is still current
  currentView_ = wanted;
  effects.switchView(wanted);
  return true;
}

void EngineRequests::hide(double now, EngineRequestEffects& effects, TextEffects& text) {
  text.endComposition();
  session_.handle(HideProcessed{}, now, effects);
}

// --- The engine's text updates ------------------------------------------------------------------

void EngineRequests::update(const NKBIUnityEvent& update, TextEffects& text) {
  // Only the newest update is applied; older ones queued before it are stale.
  const auto newest = newestUpdate();
  if (!newest || &update != newest.get()) return;
  const bool applied = text.setText(
      newest->text(), {newest->selectionStartPosition(), newest->selectionEndPosition()}, false);
  // The engine's update wins, as its commands do: it is applied even when the user's keys
  // overtook it. Had the engine heard those keys' texts after sending it, its last word from the
  // bridge would now be a text the view no longer holds, so it hears the view's.
  // Unless the engine has asked for another field since: a queued show would take that text for
  // its own field. (Before a queued hide it is still this field's.)
  if (applied && newest->textsHeard() != text.textsRelayed() && !showWaiting()) {
    text.relayAppliedUpdate();
  }
}

}  // namespace nkb
