/*
 * Keeps the keyboard's height in points from the platform's notifications and passes changes on to
 * the engine in pixels. Each notification only overwrites the stored height; reporting waits for
 * reportHeight, which compares it with the height last reported.
 */
#include "keyboard/bridge/KeyboardMetrics.h"

#include "keyboard/session/KeyboardHeight.h"
#include "platform/Environment.h"

// --- Notifications ------------------------------------------------------------------------------

void KeyboardMetrics::recordHeight(const platform::Notification& notification) {
  double height = notification.keyboardFrameEnd.height;
  // The accessory counts as part of the keyboard: a frame 300 high with an accessory of 44 hands
  // 344 to recordedKeyboardHeight.
  if (const NKBInputView* current = views_.current()) {
    if (const auto accessory = current->getAccesoryView()) height += accessory->bounds().height;
  }
  currentKeyboardHeight_ = nkb::recordedKeyboardHeight(height);
}

void KeyboardMetrics::keyboardDidShow(const platform::Notification& notification) {
  recordHeight(notification);
}

void KeyboardMetrics::keyboardDidHide(const platform::Notification&) {
  currentKeyboardHeight_ = 0;
}

void KeyboardMetrics::keyboardDidChangeFrame(const platform::Notification& notification) {
  recordHeight(notification);
  // Has to follow recordHeight, which would otherwise store the height of a keyboard that has left
  // the window over the 0 set here.
  checkKeyboardVisible(notification);
}

void KeyboardMetrics::checkKeyboardVisible(const platform::Notification& notification) {
  const auto& window = views_.window();
  // With no window to compare against, the recorded height stands.
  if (!window) return;
  const platform::Rect frame = window->convertRectFromView(notification.keyboardFrameEnd, nullptr);
  if (!platform::intersects(frame, window->frame())) currentKeyboardHeight_ = 0;
}

// --- What the pump reads and reports ------------------------------------------------------------

void KeyboardMetrics::reportHeight(KeyboardState state, const NKBUnityCallback& engine) {
  const auto pixels = nkb::heightToReport(state, currentKeyboardHeight_, lastKeyboardHeight_,
                                          platform::Environment::current().screen().nativeScale);
  // The last reported height is left as it was, so the difference remains and a later pass tries
  // again.
  if (!pixels) return;
  engine.onKeyboardHeightChanged(*pixels);
  lastKeyboardHeight_ = currentKeyboardHeight_;
}
