#pragma once

#include <cstdint>

#include "keyboard/bridge/HiddenViews.h"
#include "keyboard/engine/NKBUnityCallback.h"
#include "keyboard/session/KeyboardHeight.h"
#include "keyboard/session/KeyboardState.h"
#include "platform/NotificationCenter.h"

// The keyboard's height as its notifications tell it, kept for the pump: the verdicts on it (what
// a frame records, whether the keyboard is up, what the engine hears) are the session's
// (keyboard/session/KeyboardHeight.h). Main thread only.
class KeyboardMetrics {
 public:
  // The current view's accessory adds to the height; a keyboard outside the window has none.
  explicit KeyboardMetrics(const HiddenViews& views) : views_(views) {}

  void keyboardDidShow(const platform::Notification& notification);
  void keyboardDidHide(const platform::Notification& notification);
  void keyboardDidChangeFrame(const platform::Notification& notification);

  // The keyboard counts as up while a height above 0 is seen, in every state: a keyboard that
  // left without a hide request is gone for the next show too, which then waits for its own.
  void updateVisibility() { keyboardVisible_ = nkb::keyboardVisible(currentKeyboardHeight_); }
  // Tells the engine a changed height, unless it contradicts `state`: a later pass reports it
  // once they agree.
  void reportHeight(KeyboardState state, const NKBUnityCallback& engine);

  std::uint64_t currentKeyboardHeight() const { return currentKeyboardHeight_; }
  std::uint64_t lastKeyboardHeight() const { return lastKeyboardHeight_; }
  bool keyboardVisible() const { return keyboardVisible_; }

 private:
  void recordHeight(const platform::Notification& notification);
  void checkKeyboardVisible(const platform::Notification& notification);

  const HiddenViews& views_;
  std::uint64_t currentKeyboardHeight_ = 0;  // points
  std::uint64_t lastKeyboardHeight_ = 0;     // points, as last reported
  bool keyboardVisible_ = false;
};
