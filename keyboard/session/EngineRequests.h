#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/Mutex.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/events/NKBKeyboardShowEvent.h"
#include "keyboard/events/NKBTextEditUpdateEvent.h"
#include "keyboard/events/NKBThreadsafeQueue.h"
#include "keyboard/session/EngineText.h"
#include "keyboard/session/KeyboardSession.h"

namespace nkb {

// The hidden view a field is edited in: its autofill type's own single-line view, or else the
// multi-line or the plain single-line view. Two choices name the same view when they are equal.
struct ViewChoice {
  std::int64_t autofillType = 0;
  bool multiline = false;  // never set with an autofill type: that type's view is single-line

  // An autofill type wins over the line type.
  static ViewChoice of(std::int64_t autofillType, bool multiline) {
    return {autofillType, autofillType == 0 && multiline};
  }
  bool operator==(const ViewChoice&) const = default;
};

// What carrying out the engine's requests asks of the views and the engine, beside the session's
// own effects; the bridge carries each out, a test records them.
class EngineRequestEffects : public SessionEffects {
 public:
  virtual void switchView(ViewChoice view) = 0;  // the current view becomes `view`
  virtual void applyTraits(const NKBNativeKeyboardConfiguration& configuration) = 0;
  // The pump has taken the requests: the engine hears the keyboard's height if it changed.
  virtual void reportHeight(KeyboardState state) = 0;
  // Whether the current view holds the focus.
  virtual bool viewFocused() const = 0;
  // Runs `step` on the main thread `seconds` from now (never inside this call), with the time then.
  virtual void runLater(double seconds, std::function<void(double now)> step) = 0;
};

// What carrying out the engine's requests asks of the current view's text and of what the engine
// has heard of it; the text relay carries each out, a test records them.
class TextEffects {
 public:
  virtual ~TextEffects() = default;
  // A show: the field's rules from its configuration.
  virtual void adoptRules(const NKBNativeKeyboardConfiguration& configuration) = 0;
  // Puts the engine's text and selection in the current view (unless `forced`, a text equal to
  // the agreed one only moves the selection); answers whether the view's text or selection was
  // set.
  virtual bool setText(const std::u16string& text, Selection selection, bool forced) = 0;
  // Compositions: a show's text wins over the marked text; a hide first commits it.
  virtual void discardComposition() = 0;
  virtual void endComposition() = 0;
  // The engine hears the current view's text and selection again.
  virtual void relayAppliedUpdate() = 0;
  // A show has completed: the edits made while it waited are relayed now.
  virtual void settleEditsMadeWhileWaiting() = 0;
  // How many texts the engine has heard from the bridge, and sent to it.
  virtual std::uint64_t textsRelayed() const = 0;
  virtual std::uint64_t engineTextsSent() const = 0;
  // Every request that carried the engine's first `count` texts has been taken.
  virtual void engineTextsTaken(std::uint64_t count) = 0;
};

// The engine's requests to a keyboard session: the show, hide and text-update commands wait in a
// queue until the update pump takes them, the restore and the request for the text run a moment
// later. It decides what carrying each out asks of the views and the engine, in which order, and
// which view the current field is edited in.
//
// Queueing, hasQueued, showWaiting, restore and requestTextEditUpdate: any thread. The rest: main
// thread.
class EngineRequests {
 public:
  // The pause before a restore or a request for the text takes its first step.
  static constexpr float kDeferredStepSeconds = 0.1f;
  // How long the current view holds the focus for a request for the text.
  static constexpr float kTemporaryFocusSeconds = 3.5f;

  explicit EngineRequests(KeyboardSession& session) : session_(session) {}
  EngineRequests(const EngineRequests&) = delete;
  EngineRequests& operator=(const EngineRequests&) = delete;

  // --- Any thread -------------------------------------------------------------------------------

  void queueShow(std::shared_ptr<NKBKeyboardShowEvent> show);
  void queueHide();
  // The newest update is the only one applied: older ones still queued are stale.
  void queueUpdate(std::shared_ptr<NKBTextEditUpdateEvent> update);
  bool hasQueued() const { return queue_.getCount() > 0; }
  // Whether a show request waits for the pump: the field is the engine's next one already.
  bool showWaiting() const { return showsWaiting_.load(std::memory_order_acquire) > 0; }

  // The keyboard comes back for the field it was shown for.
  void restore(EngineRequestEffects& effects);
  // The current view takes the focus for a while, so that the input method hands over its text.
  void requestTextEditUpdate(EngineRequestEffects& effects);

  // --- Main thread ------------------------------------------------------------------------------

  // A pass of the update pump at `now`: the session advances, and once it may, takes every
  // queued request in order and the engine hears the keyboard's height.
  void pumpTick(double now, bool keyboardVisible, EngineRequestEffects& effects, TextEffects& text);

  // At rest: nothing queued or in progress.
  bool atRest() const { return !hasQueued() && !session_.requestInProgress(); }
  ViewChoice currentView() const { return currentView_; }

 private:
  void takeRequests(double now, EngineRequestEffects& effects, TextEffects& text);
  void show(const NKBKeyboardShowEvent& show, double now, EngineRequestEffects& effects,
            TextEffects& text);
  // Answers whether the view switched.
  bool chooseView(ViewChoice wanted, double now, EngineRequestEffects& effects);
  void hide(double now, EngineRequestEffects& effects, TextEffects& text);
  void update(const NKBIUnityEvent& update, TextEffects& text);
  std::shared_ptr<NKBTextEditUpdateEvent> newestUpdate() const;

  KeyboardSession& session_;
  // Filled by engine threads, drained by the pump; the queue has its own lock.
  NKBThreadsafeQueue queue_;
  mutable nkb::Mutex newestUpdateLock_;
  std::shared_ptr<NKBTextEditUpdateEvent> newestUpdate_;
  // Main thread only: the views start with the plain single-line view current.
  ViewChoice currentView_;

  // Show and hide requests, counted as the engine asks for them (any thread) and as the pump
  // takes them (main thread): a restore, which bypasses the queue, is ordered among them by the
  // count at its call.
  std::atomic<std::uint64_t> showsAndHidesAsked_ = 0;
  std::uint64_t showsAndHidesTaken_ = 0;
  // The last restore carried out was asked for after this many show and hide requests.
  std::uint64_t restoredAfter_ = 0;
  // Show requests queued and not taken yet.
  std::atomic<std::uint64_t> showsWaiting_ = 0;
  // Shows and restores, counted as the engine asks for them and as they are carried out: a
  // request for the text leaves the focus alone once the engine has asked for the keyboard since.
  std::atomic<std::uint64_t> keyboardWanted_ = 0;
  // Whether the engine's last show, hide or restore request was a show or a restore.
  std::atomic<bool> lastAskedForKeyboard_ = false;
};

}  // namespace nkb
