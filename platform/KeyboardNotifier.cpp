/*
 * Compares each reported height with the last one and posts the notifications for a keyboard that
 * appeared, changed size or went away. The frames are worked out from the screen's bounds at the
 * time of posting.
 */
#include "platform/KeyboardNotifier.h"

#include <string>

#include "platform/Environment.h"
#include "platform/NotificationCenter.h"

namespace platform {

void KeyboardNotifier::heightChanged(double height) {
  // Written as a negated test because every comparison with NaN is false; `height <= 0` would let
  // NaN through.
  if (!(height > 0)) height = 0;  // NaN and negative heights are no keyboard
  const double previous = height_;
  if (height == previous) return;
  // Stored before posting, so an observer that asks for height() gets the new value.
  height_ = height;
  if (previous == 0) {
    post(KeyboardNotification::WillShow, belowScreen(height), onScreen(height));
    post(KeyboardNotification::DidChangeFrame, belowScreen(height), onScreen(height));
    post(KeyboardNotification::DidShow, belowScreen(height), onScreen(height));
  } else if (height > 0) {
    post(KeyboardNotification::DidChangeFrame, onScreen(previous), onScreen(height));
  } else {
    // The new height is 0 here, so both frames use the previous one: on an 844-point screen a
    // 300-point keyboard moves from y 544 to y 844.
    post(KeyboardNotification::WillHide, onScreen(previous), belowScreen(previous));
    post(KeyboardNotification::DidChangeFrame, onScreen(previous), belowScreen(previous));
    post(KeyboardNotification::DidHide, onScreen(previous), belowScreen(previous));
  }
}

void KeyboardNotifier::post(std::string_view name, Rect begin, Rect end) const {
  Notification notification;
  notification.name = std::string(name);
  notification.keyboardFrameBegin = begin;
  notification.keyboardFrameEnd = end;
  Environment::current().notificationCenter().post(notification);
}

Rect KeyboardNotifier::onScreen(double height) const {
  const Rect screen = Environment::current().screen().bounds;
  return {0, screen.height - height, screen.width, height};
}

Rect KeyboardNotifier::belowScreen(double height) const {
  const Rect screen = Environment::current().screen().bounds;
  return {0, screen.height, screen.width, height};
}

}  // namespace platform
