#include "keyboard/bridge/KeyboardMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Environment.h"

namespace {

// Truncates toward zero into int32, saturating instead of overflowing; NaN reads as 0.
std::int32_t truncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

// Points to pixels: the product rounded to single precision, then truncated.
std::uint64_t pixelsFor(std::uint64_t points, double nativeScale) {
  const float pixels = static_cast<float>(static_cast<double>(points) * nativeScale);
  if (!(pixels > 0)) return 0;
  if (pixels >= 18446744073709551616.0f) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(pixels);
}

}  // namespace

// --- Notifications ------------------------------------------------------------------------------

std::int32_t KeyboardMetrics::heightOf(const platform::Notification& notification) const {
  double height = notification.keyboardFrameEnd.height;
  if (const NKBInputView* current = views_.current()) {
    if (const auto accessory = current->getAccesoryView()) height += accessory->bounds().height;
  }
  return truncateToInt32(height);
}

void KeyboardMetrics::recordHeight(const platform::Notification& notification) {
  // A negative frame height would otherwise wrap into an enormous height.
  currentKeyboardHeight_ =
      static_cast<std::uint64_t>(std::max<std::int32_t>(heightOf(notification), 0));
}

void KeyboardMetrics::keyboardDidShow(const platform::Notification& notification) {
  recordHeight(notification);
}

void KeyboardMetrics::keyboardDidHide(const platform::Notification&) {
  currentKeyboardHeight_ = 0;
}

void KeyboardMetrics::keyboardDidChangeFrame(const platform::Notification& notification) {
  recordHeight(notification);
  checkKeyboardVisible(notification);
}

void KeyboardMetrics::checkKeyboardVisible(const platform::Notification& notification) {
  const auto& window = views_.window();
  if (!window) return;
  const platform::Rect frame = window->convertRectFromView(notification.keyboardFrameEnd, nullptr);
  if (!platform::intersects(frame, window->frame())) currentKeyboardHeight_ = 0;
}

// --- What the pump reads and reports ------------------------------------------------------------

void KeyboardMetrics::reportHeight(KeyboardState state, const NKBUnityCallback& engine) {
  if (currentKeyboardHeight_ == lastKeyboardHeight_) return;
  const bool showing = state == KeyboardState::PendingShow || state == KeyboardState::Visible;
  const bool hiding = state == KeyboardState::Hidden || state == KeyboardState::PendingHide;
  if ((currentKeyboardHeight_ == 0 && showing) || (currentKeyboardHeight_ > 0 && hiding)) return;
  const double nativeScale = platform::Environment::current().screen().nativeScale;
  engine.onKeyboardHeightChanged(pixelsFor(currentKeyboardHeight_, nativeScale));
  lastKeyboardHeight_ = currentKeyboardHeight_;
}
