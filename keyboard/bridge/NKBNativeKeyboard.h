#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/bridge/KeyboardState.h"
#include "keyboard/engine/NKBUnityCallback.h"
#include "keyboard/events/NKBKeyboardHideEvent.h"
#include "keyboard/events/NKBKeyboardShowEvent.h"
#include "keyboard/events/NKBTextEditUpdateEvent.h"
#include "keyboard/events/NKBThreadsafeQueue.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "keyboard/views/NKBMultilineView.h"
#include "keyboard/views/NKBSingleLineView.h"
#include "platform/NotificationCenter.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/Window.h"

// The keyboard bridge: one per process, created by the engine with its ten callbacks.
//
// The engine's show, hide and text-update commands only queue an event, so any thread may give
// them. Everything else happens on the main thread: the update pump (every 0.1 s while enabled)
// advances the keyboard state machine, drains the queue and reports the keyboard's height; the
// hidden views' delegate calls relay the user's edits; the keyboard notifications record the
// keyboard's height; the hardware-keyboard poll reports attach and detach.
class NKBNativeKeyboard final : public std::enable_shared_from_this<NKBNativeKeyboard>,
                                public platform::TextFieldDelegate,
                                public platform::TextViewDelegate,
                                public NKBSingleLineViewDelegate,
                                public NKBMultilineViewDelegate {
 public:
  using Handler = std::function<void()>;

  ~NKBNativeKeyboard() override;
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
  void hideKeyboard();
  void updateTextEdit(std::u16string text, std::int32_t selectionStartPosition,
                      std::int32_t selectionEndPosition);
  // Any thread: these only schedule work on the main thread.
  void requestTextEditUpdate();
  void restoreKeyboard();

  // Main thread.
  void enableUpdates();
  void disableUpdates();
  void enableHardwareKeyboardUpdates();
  void disableHardwareKeyboardUpdates();
  void saveCredentials(const std::optional<std::u16string>& domain);

  // --- Update pump ----------------------------------------------------------------------------

  // One pass: advance the state machine, take the queued events, report the height.
  void update();
  std::shared_ptr<NKBIUnityEvent> popEvent();
  void setNewestTextEditUpdateEventSafe(std::shared_ptr<NKBTextEditUpdateEvent> event);
  std::shared_ptr<NKBTextEditUpdateEvent> getNewestTextEditUpdateEventSafe() const;

  // --- Show and hide --------------------------------------------------------------------------

  void processKeyboardShowEvent(const NKBKeyboardShowEvent& event);
  void determineCurrentView(std::int64_t autofillType);
  void configureKeyboardType(const NKBKeyboardShowEvent& event);
  void processKeyboardHideEvent(const NKBKeyboardHideEvent& event);

  // --- Text relay (the views' delegate) -------------------------------------------------------

  bool shouldChangeCharactersInRange(platform::TextField& field, platform::Range range,
                                     const std::u16string& replacement) override;
  bool shouldChangeTextInRange(platform::TextView& view, platform::Range range,
                               const std::u16string& replacement) override;
  void textFieldDidChange(platform::TextField& field);
  void textViewDidChange(platform::TextView& view) override;
  void textFieldDidEndEditing(platform::TextField& field) override;
  void textFieldDidDelete() override;
  void processTextEditUpdateEvent(const std::shared_ptr<NKBIUnityEvent>& event);
  void applyTextEditUpdate(const std::u16string& text, std::int32_t selectionStartPosition,
                           std::int32_t selectionEndPosition, bool forced);

  // --- Keyboard height, visibility and hardware keyboard --------------------------------------

  void onKeyboardDidShow(const platform::Notification& notification);
  void onKeyboardDidHide(const platform::Notification& notification);
  void onKeyboardDidChangeFrame(const platform::Notification& notification);
  void onKeyboardWillHide(const platform::Notification& notification);
  std::int32_t getKeyboardHeight(const platform::Notification& notification) const;
  void checkKeyboardVisible(const platform::Notification& notification);
  void updateKeyboardVisibility();
  void updateKeyboardHeight();
  void updateHardwareKeyboardConnectivity();
  static bool isHardwareKeyboardConnected();

  // --- Autofill views -------------------------------------------------------------------------

  std::shared_ptr<NKBSingleLineView> getViewForAutofill(std::int64_t autofillType);
  std::int64_t getAutofillTypeForHashCode(std::uint64_t hashCode) const;

  // --- Read-only state, main thread -----------------------------------------------------------

  KeyboardState state() const { return state_; }
  bool updatesEnabled() const { return updatesEnabled_; }
  bool hardwareKeyboardUpdatesEnabled() const { return hardwareKeyboardUpdatesEnabled_; }
  bool keyboardVisible() const { return keyboardVisible_; }
  bool hardwareKeyboardConnected() const { return hardwareKeyboardConnected_; }
  bool emojisAllowed() const { return emojisAllowed_; }
  bool multiline() const { return multiline_; }
  std::int32_t characterValidation() const { return characterValidation_; }
  std::int32_t lineType() const { return lineType_; }
  std::uint64_t characterLimit() const { return characterLimit_; }
  std::uint64_t currentKeyboardHeight() const { return currentKeyboardHeight_; }
  std::uint64_t lastKeyboardHeight() const { return lastKeyboardHeight_; }
  std::int32_t viewY() const { return viewY_; }
  const std::optional<std::u16string>& lastText() const { return lastText_; }
  std::int32_t lastSelectionStartPosition() const { return lastSelectionStartPosition_; }
  std::int32_t lastSelectionEndPosition() const { return lastSelectionEndPosition_; }
  const std::shared_ptr<NKBIUnityEvent>& currentEvent() const { return currentEvent_; }
  NKBInputView* currentView() const { return currentView_; }
  const std::shared_ptr<NKBSingleLineView>& singleLineView() const { return singleLineView_; }
  const std::shared_ptr<NKBMultilineView>& multilineView() const { return multilineView_; }
  const std::map<std::int64_t, std::shared_ptr<NKBSingleLineView>>& autofillViews() const {
    return autofillViews_;
  }
  const NKBTextValidator& textValidator() const { return *textValidator_; }
  const std::shared_ptr<platform::Window>& window() const { return window_; }

 private:
  NKBNativeKeyboard() = default;

  // The creation sequence, up to the first hardware-keyboard check, which runs once the bridge
  // is the singleton.
  void create(std::shared_ptr<NKBUnityCallback> callback);
  // Stops a replaced bridge from acting: leaves the notifications and takes its views out of
  // the window.
  void detach();

  template <class View>
  std::shared_ptr<View> addHiddenView();
  void becomeDelegateOf(NKBSingleLineView& view);
  void observeKeyboardNotifications();

  // One step of each polling chain; the chain ends when its bridge is no longer the singleton.
  static void pumpStep(const std::weak_ptr<NKBNativeKeyboard>& bridge);
  static void hardwareKeyboardStep(const std::weak_ptr<NKBNativeKeyboard>& bridge);

  // Seconds of process uptime: every time stamp and time-out of the bridge reads this clock.
  static double now();

  bool isCurrentView(const platform::View& view) const;
  void relayEdit(platform::TextInput& input, bool isTextField);
  void moveCaret(platform::TextInput& input, bool isTextField, std::int32_t caret);
  bool shouldChange(platform::TextInput& input, platform::Range range,
                    const std::u16string& replacement);

  // Set by the engine and the pump, main thread only.
  bool updatesEnabled_ = false;
  bool cancelUpdateWhenDone_ = false;
  bool hardwareKeyboardUpdatesEnabled_ = false;
  bool cancelHardwareKeyboardUpdateWhenDone_ = false;
  bool emojisAllowed_ = false;
  bool multiline_ = false;
  bool keyboardVisible_ = false;
  bool hardwareKeyboardConnected_ = false;
  std::int32_t viewY_ = 0;
  std::int32_t characterValidation_ = 0;
  KeyboardState state_ = KeyboardState::Hidden;
  std::int32_t lineType_ = 0;
  std::int32_t lastSelectionStartPosition_ = 0;
  std::int32_t lastSelectionEndPosition_ = 0;

  // Filled by engine threads, drained by the pump; the queue has its own lock.
  std::unique_ptr<NKBThreadsafeQueue> unityEventQueue_;
  std::shared_ptr<NKBIUnityEvent> currentEvent_;
  std::shared_ptr<const NKBUnityCallback> unityCallback_;
  std::shared_ptr<platform::Window> window_;
  std::map<std::int64_t, std::shared_ptr<NKBSingleLineView>> autofillViews_;
  std::shared_ptr<NKBSingleLineView> singleLineView_;
  std::shared_ptr<NKBMultilineView> multilineView_;
  NKBInputView* currentView_ = nullptr;  // one of the views above, which the bridge owns
  platform::TextInputAssistantItem::Groups originalLeadingBarButtonGroups_;
  platform::TextInputAssistantItem::Groups originalTrailingBarButtonGroups_;
  std::uint64_t lastKeyboardHeight_ = 0;
  std::unique_ptr<NKBTextValidator> textValidator_;
  Handler updateHandler_;
  Handler hardwareKeyboardUpdateHandler_;
  std::uint64_t characterLimit_ = 0;
  std::uint64_t currentKeyboardHeight_ = 0;
  double visibleStartTime_ = 0;
  double pendingStartTime_ = 0;
  std::optional<std::u16string> lastText_;

  mutable std::mutex newestTextEditUpdateLock_;
  std::shared_ptr<NKBTextEditUpdateEvent> newestTextEditUpdateEventSafe_;

  std::vector<platform::NotificationCenter::Token> observerTokens_;
};
