#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/bridge/HiddenViews.h"
#include "keyboard/bridge/KeyboardMetrics.h"
#include "keyboard/bridge/KeyboardState.h"
#include "keyboard/bridge/KeyboardStateMachine.h"
#include "keyboard/bridge/PollingChain.h"
#include "keyboard/bridge/TextRelay.h"
#include "keyboard/engine/NKBUnityCallback.h"
#include "keyboard/events/NKBKeyboardHideEvent.h"
#include "keyboard/events/NKBKeyboardShowEvent.h"
#include "keyboard/events/NKBTextEditUpdateEvent.h"
#include "keyboard/events/NKBThreadsafeQueue.h"
#include "platform/NotificationCenter.h"

// The keyboard bridge: one per process, created by the engine with its ten callbacks.
//
// The engine's show, hide and text-update commands only queue an event, so any thread may give
// them. Everything else happens on the main thread: the update pump (every 0.1 s while enabled)
// advances the keyboard state machine, drains the queue and reports the keyboard's height; the
// text relay, delegate of the hidden views, relays the user's edits; the keyboard metrics note
// the keyboard's height from its notifications; the hardware-keyboard poll reports attach and
// detach.
class NKBNativeKeyboard final : public std::enable_shared_from_this<NKBNativeKeyboard> {
 public:
  ~NKBNativeKeyboard();
  NKBNativeKeyboard(const NKBNativeKeyboard&) = delete;
  NKBNativeKeyboard& operator=(const NKBNativeKeyboard&) = delete;

  // --- Engine commands ------------------------------------------------------------------------

  // Main thread. Creates the bridge and makes it the singleton; an earlier bridge is detached
  // from the window and the notifications first, so that it can no longer act.
  static void initialize(
      nkb_TextEditUpdateCallback onTextEditUpdate, nkb_AutofillUpdateCallback onAutofillUpdate,
      nkb_KeyboardShowCallback onKeyboardShow, nkb_KeyboardHideCallback onKeyboardHide,
      nkb_KeyboardDoneCallback onKeyboardDone, nkb_KeyboardNextCallback onKeyboardNext,
      nkb_KeyboardCancelCallback onKeyboardCancel, nkb_SpecialKeyPressedCallback onKeyboardDelete,
      nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged,
      nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged);
  // Any thread. Null before the first initialize.
  static std::shared_ptr<NKBNativeKeyboard> getInstance();

  // Any thread: these only queue an event (a show parses its configuration here).
  void showKeyboard(std::u16string text, std::int32_t selectionStartPosition,
                    std::int32_t selectionEndPosition,
                    const std::optional<std::u16string>& configurationJSON);
  // The same with the configuration already parsed (the C interface parses the engine's UTF-8
  // as it comes); null shows a plain keyboard with every default.
  void showKeyboard(std::u16string text, std::int32_t selectionStartPosition,
                    std::int32_t selectionEndPosition,
                    std::shared_ptr<const NKBNativeKeyboardConfiguration> configuration);
  void hideKeyboard();
  void updateTextEdit(std::u16string text, std::int32_t selectionStartPosition,
                      std::int32_t selectionEndPosition);
  // Any thread: these only schedule work on the main thread.
  void requestTextEditUpdate();
  void restoreKeyboard();

  // Main thread.
  void enableUpdates() { pump_.enable(); }
  void disableUpdates() { pump_.disable(); }
  void enableHardwareKeyboardUpdates() { hardwareKeyboardPoll_.enable(); }
  void disableHardwareKeyboardUpdates() { hardwareKeyboardPoll_.disable(); }
  void saveCredentials(const std::optional<std::u16string>& domain);
  // The engine's field rectangle, in the engine view's pixels (the unit of the keyboard's
  // height), or none. Kept for every field shown until the engine changes it; the current hidden
  // view carries it in points, so that the device can put its editing surface over the field.
  void setTextFieldRect(std::optional<platform::Rect> pixels);

  // --- Update pump ----------------------------------------------------------------------------

  // One pass: advance the state machine, take the queued events, report the height.
  void update();

  // --- Hidden views and the hardware keyboard -------------------------------------------------

  std::shared_ptr<NKBSingleLineView> getViewForAutofill(std::int64_t autofillType) {
    return views_.viewForAutofill(autofillType);
  }
  std::int64_t getAutofillTypeForHashCode(std::uint64_t hashCode) const {
    return views_.autofillTypeForHashCode(hashCode);
  }

  // --- Read-only state, main thread -----------------------------------------------------------

  KeyboardState state() const { return state_; }
  bool updatesEnabled() const { return pump_.enabled(); }
  // Whether an engine request waits for the pump.
  bool hasQueuedRequests() const { return unityEventQueue_->getCount() > 0; }
  bool hardwareKeyboardUpdatesEnabled() const { return hardwareKeyboardPoll_.enabled(); }
  bool keyboardVisible() const { return metrics_.keyboardVisible(); }
  bool emojisAllowed() const { return relay_.emojisAllowed(); }
  std::int32_t characterValidation() const { return relay_.characterValidation(); }
  std::int32_t lineType() const { return relay_.lineType(); }
  std::uint64_t characterLimit() const { return relay_.characterLimit(); }
  std::uint64_t currentKeyboardHeight() const { return metrics_.currentKeyboardHeight(); }
  std::uint64_t lastKeyboardHeight() const { return metrics_.lastKeyboardHeight(); }
  std::int32_t viewY() const { return views_.viewY(); }
  std::optional<std::u16string> lastText() const { return relay_.lastText(); }
  std::int32_t lastSelectionStartPosition() const { return relay_.lastSelectionStartPosition(); }
  std::int32_t lastSelectionEndPosition() const { return relay_.lastSelectionEndPosition(); }
  const std::shared_ptr<NKBIUnityEvent>& currentEvent() const { return currentEvent_; }
  NKBInputView* currentView() const { return views_.current(); }
  const std::shared_ptr<NKBSingleLineView>& singleLineView() const {
    return views_.singleLineView();
  }
  const std::shared_ptr<NKBMultilineView>& multilineView() const { return views_.multilineView(); }
  const HiddenViews::AutofillViews& autofillViews() const { return views_.autofillViews(); }
  const std::shared_ptr<platform::Window>& window() const { return views_.window(); }
  bool composing() const { return relay_.composing(); }

  // The engine's extended callbacks (main thread); a bridge made again keeps its predecessor's.
  const ExtendedCallbacks& extendedCallbacks() const { return extendedCallbacks_; }
  void setExtendedCallbacks(const nkb_ExtendedCallbacks* callbacks) {
    extendedCallbacks_.set(callbacks);
  }

 private:
  explicit NKBNativeKeyboard(std::shared_ptr<const NKBUnityCallback> callback);

  // The creation sequence, up to the first hardware-keyboard check, which runs once the bridge
  // is the singleton.
  void create();
  void observeKeyboardNotifications();
  // Stops a replaced bridge from acting: leaves the notifications and takes its views out of
  // the window.
  void detach();

  // Seconds of process uptime: every time stamp and time-out of the bridge reads this clock.
  static double now();

  // The one place the keyboard state changes: the state machine's answer to what happened,
  // carried out; answers the actions taken.
  nkb::KeyboardActions handle(const nkb::KeyboardInput& input);
  void keyboardWillHide();

  // The pump's work.
  bool pumpPass();
  void takeRequests();
  std::shared_ptr<NKBIUnityEvent> popEvent();
  void processKeyboardShowEvent(const NKBKeyboardShowEvent& event);
  void determineCurrentView(std::int64_t autofillType);
  // Gives the field rectangle to the current hidden view.
  void applyTextFieldRect();
  void configureKeyboardType(const NKBKeyboardShowEvent& event);
  void processKeyboardHideEvent(const NKBKeyboardHideEvent& event);
  void processTextEditUpdateEvent(const std::shared_ptr<NKBIUnityEvent>& event);
  void setNewestTextEditUpdateEventSafe(std::shared_ptr<NKBTextEditUpdateEvent> event);
  std::shared_ptr<NKBTextEditUpdateEvent> getNewestTextEditUpdateEventSafe() const;

  void updateHardwareKeyboardConnectivity();

  // Read-only after construction.
  const std::shared_ptr<const NKBUnityCallback> unityCallback_;
  // Filled by engine threads, drained by the pump; the queue has its own lock.
  const std::unique_ptr<NKBThreadsafeQueue> unityEventQueue_;

  // Main thread only.
  KeyboardState state_ = KeyboardState::Hidden;
  double pendingStartTime_ = 0;  // a pending show or hide began waiting for the keyboard
  double visibleStartTime_ = 0;  // the grace time of an unrequested hide starts here
  std::shared_ptr<NKBIUnityEvent> currentEvent_;  // the request the pump is carrying out
  bool hardwareKeyboardConnected_ = false;
  HiddenViews views_;
  std::optional<platform::Rect> fieldRect_;  // points
  KeyboardMetrics metrics_;
  ExtendedCallbacks extendedCallbacks_;
  TextRelay relay_;
  PollingChain pump_;
  PollingChain hardwareKeyboardPoll_;
  std::vector<platform::NotificationCenter::Token> observerTokens_;

  mutable std::mutex newestTextEditUpdateLock_;
  std::shared_ptr<NKBTextEditUpdateEvent> newestTextEditUpdateEventSafe_;
};
