#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/bridge/FieldRect.h"
#include "keyboard/bridge/HiddenViews.h"
#include "keyboard/bridge/KeyboardMetrics.h"
#include "keyboard/bridge/PollingChain.h"
#include "keyboard/bridge/TextRelay.h"
#include "keyboard/engine/NKBUnityCallback.h"
#include "keyboard/session/EngineRequests.h"
#include "keyboard/session/KeyboardSession.h"
#include "keyboard/session/KeyboardState.h"
#include "platform/NotificationCenter.h"

// The keyboard bridge: one per process, created by the engine with its ten callbacks. It is the
// adapter between the toolkit and the keyboard session (keyboard/session/): it turns the engine's
// requests, the views' questions and the keyboard's notifications into the session's events and
// carries out the effects the session asks for.
//
// The engine's show, hide and text-update commands only queue an event, so any thread may give
// them. Everything else happens on the main thread: the update pump (every 0.1 s while enabled)
// advances the keyboard session, which takes the queued requests (EngineRequests) and has the
// keyboard's height reported; the text relay, delegate of the hidden views, relays the user's
// edits; the keyboard metrics note the keyboard's height from its notifications; the
// hardware-keyboard poll reports attach and detach.
class NKBNativeKeyboard final : public std::enable_shared_from_this<NKBNativeKeyboard>,
                                private nkb::EngineRequestEffects {
 public:
  ~NKBNativeKeyboard();
  NKBNativeKeyboard(const NKBNativeKeyboard&) = delete;
  NKBNativeKeyboard& operator=(const NKBNativeKeyboard&) = delete;

  // --- Engine commands ------------------------------------------------------------------------

  // Main thread. Creates the bridge and makes it the singleton; an earlier bridge is detached
  // from the window and the notifications first, so that it can no longer act.
  static void initialize(const nkb::EngineCallbacks& callbacks);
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
  // Has the screen reader say `message` politely; where the device has none, nothing happens. An
  // empty message is not said: it is logged.
  void announce(const std::u16string& message);

  // --- Update pump ----------------------------------------------------------------------------

  // One pass: advance the state machine, take the queued events, report the height.
  void update();

  // --- Read-only state, main thread -----------------------------------------------------------

  KeyboardState state() const { return session_.state(); }
  bool updatesEnabled() const { return pump_.enabled(); }
  // Whether an engine request waits for the pump.
  bool hasQueuedRequests() const { return requests_.hasQueued(); }
  // Whether a show request waits for the pump.
  bool showWaiting() const { return requests_.showWaiting(); }
  bool hardwareKeyboardUpdatesEnabled() const { return hardwareKeyboardPoll_.enabled(); }
  bool keyboardVisible() const { return metrics_.keyboardVisible(); }
  bool emojisAllowed() const { return relay_.emojisAllowed(); }
  nkb::ValidationMode characterValidation() const { return relay_.characterValidation(); }
  nkb_LineType lineType() const { return relay_.lineType(); }
  std::uint64_t characterLimit() const { return relay_.characterLimit(); }
  std::uint64_t currentKeyboardHeight() const { return metrics_.currentKeyboardHeight(); }
  std::uint64_t lastKeyboardHeight() const { return metrics_.lastKeyboardHeight(); }
  // Whether `text` is the one that the engine and the current view last agreed on.
  bool isAgreedText(const std::u16string& text) const { return relay_.isAgreedText(text); }
  std::int32_t lastSelectionStartPosition() const { return relay_.lastSelectionStartPosition(); }
  std::int32_t lastSelectionEndPosition() const { return relay_.lastSelectionEndPosition(); }
  // Whether the pump is carrying out a show or hide request.
  bool requestInProgress() const { return session_.requestInProgress(); }
  NKBInputView* currentView() const { return views_.current(); }
  const std::shared_ptr<platform::Window>& window() const { return views_.window(); }
  bool composing() const { return relay_.composing(); }

  // The engine's extended callbacks (main thread); a bridge made again keeps its predecessor's.
  const ExtendedCallbacks& extendedCallbacks() const { return extendedCallbacks_; }
  void setExtendedCallbacks(const nkb_ExtendedCallbacks* callbacks) {
    extendedCallbacks_.set(callbacks);
  }

 private:
  explicit NKBNativeKeyboard(const nkb::EngineCallbacks& callbacks);

  // The creation sequence, up to the first hardware-keyboard check, which runs once the bridge
  // is the singleton.
  void create();
  void observeKeyboardNotifications();
  // Stops a replaced bridge from acting: leaves the notifications and takes its views out of
  // the window.
  void detach();

  // Seconds of process uptime: every time stamp and time-out of the bridge reads this clock.
  static double now();

  // What happened, to the session at this time; answers the actions it took.
  nkb::KeyboardActions handle(const nkb::KeyboardInput& input);
  void keyboardWillHide();

  // The session's effects, carried out on the current view and the engine.
  void tellCancel() override;
  void tellShow() override;
  void tellHide() override;
  void loseFocus() override;
  void requestFocus() override;
  void refreshInputViews() override;
  void switchView(nkb::ViewChoice view) override;
  void applyTraits(const NKBNativeKeyboardConfiguration& configuration) override;
  void reportHeight(KeyboardState state) override;
  bool viewFocused() const override;
  void runLater(double seconds, std::function<void(double now)> step) override;

  // One pass of the pump; answers whether it is at rest.
  bool pumpPass();

  void updateHardwareKeyboardConnectivity();

  // Every callback, the extended ones too, goes through the guard; read-only after construction
  // but for its silencing.
  CallbackGuard callbackGuard_;
  const NKBUnityCallback unityCallback_;

  // Main thread only, but for the requests' queueing side.
  nkb::KeyboardSession session_;
  nkb::EngineRequests requests_{session_};
  bool hardwareKeyboardConnected_ = false;
  HiddenViews views_;
  friend class HiddenViewsAccess;  // the tests' view of the views
  FieldRect fieldRect_;
  KeyboardMetrics metrics_;
  ExtendedCallbacks extendedCallbacks_;
  TextRelay relay_;
  InputViewsDelegate viewDelegate_{relay_};  // every hidden view's delegate
  PollingChain pump_;
  PollingChain hardwareKeyboardPoll_;
  std::vector<platform::NotificationCenter::Token> observerTokens_;
};
