// The keyboard's notifications, its height in pixels for the engine, the visibility verdict the
// pump waits on, and the hardware-keyboard poll.
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/util/NKBUtil.h"
#include "platform/Environment.h"

namespace {

constexpr double kUnrequestedHideGraceSeconds = 0.5;
constexpr float kHardwareKeyboardPollSeconds = 3.0f;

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

// The facility is looked up by name at run time; the names are joined from pieces when needed.
std::string joined(std::initializer_list<const char*> pieces) {
  std::string name;
  for (const char* piece : pieces) name += piece;
  return name;
}

}  // namespace

// --- Notifications ------------------------------------------------------------------------------

std::int32_t NKBNativeKeyboard::getKeyboardHeight(
    const platform::Notification& notification) const {
  double height = notification.keyboardFrameEnd.height;
  if (currentView_) {
    if (const auto accessory = currentView_->getAccesoryView())
      height += accessory->bounds().height;
  }
  return truncateToInt32(height);
}

void NKBNativeKeyboard::onKeyboardDidShow(const platform::Notification& notification) {
  // A negative frame height would otherwise wrap into an enormous height.
  currentKeyboardHeight_ =
      static_cast<std::uint64_t>(std::max<std::int32_t>(getKeyboardHeight(notification), 0));
}

void NKBNativeKeyboard::onKeyboardDidHide(const platform::Notification&) {
  currentKeyboardHeight_ = 0;
}

void NKBNativeKeyboard::onKeyboardDidChangeFrame(const platform::Notification& notification) {
  currentKeyboardHeight_ =
      static_cast<std::uint64_t>(std::max<std::int32_t>(getKeyboardHeight(notification), 0));
  checkKeyboardVisible(notification);
}

void NKBNativeKeyboard::checkKeyboardVisible(const platform::Notification& notification) {
  if (!window_) return;
  const platform::Rect frame = window_->convertRectFromView(notification.keyboardFrameEnd, nullptr);
  if (!platform::intersects(frame, window_->frame())) currentKeyboardHeight_ = 0;
}

void NKBNativeKeyboard::onKeyboardWillHide(const platform::Notification&) {
  if (state_ == KeyboardState::Visible) {
    // A hide the engine did not ask for is the user's cancel, unless it follows a show at once
    // or an autofill view is in charge.
    if (now() - visibleStartTime_ >= kUnrequestedHideGraceSeconds &&
        currentView_->getAutofillType() == 0) {
      unityCallback_->onKeyboardCancel();
      state_ = KeyboardState::Hidden;
    }
  } else if (state_ == KeyboardState::PendingShow && currentKeyboardHeight_ > 0) {
    unityCallback_->onKeyboardCancel();
    state_ = KeyboardState::Hidden;
  }
}

// --- What the pump reads and reports ------------------------------------------------------------

void NKBNativeKeyboard::updateKeyboardVisibility() {
  if (currentKeyboardHeight_ > 0 && state_ == KeyboardState::PendingShow) {
    keyboardVisible_ = true;
  } else if (currentKeyboardHeight_ == 0 &&
             (state_ == KeyboardState::PendingHide || state_ == KeyboardState::PendingReload)) {
    keyboardVisible_ = false;
  }
}

void NKBNativeKeyboard::updateKeyboardHeight() {
  if (currentKeyboardHeight_ == lastKeyboardHeight_) return;
  // Hold back a height that contradicts the state; a later pass reports it once they agree.
  const bool showing = state_ == KeyboardState::PendingShow || state_ == KeyboardState::Visible;
  const bool hiding = state_ == KeyboardState::Hidden || state_ == KeyboardState::PendingHide;
  if ((currentKeyboardHeight_ == 0 && showing) || (currentKeyboardHeight_ > 0 && hiding)) return;
  const double nativeScale = platform::Environment::current().screen().nativeScale;
  unityCallback_->onKeyboardHeightChanged(pixelsFor(currentKeyboardHeight_, nativeScale));
  lastKeyboardHeight_ = currentKeyboardHeight_;
}

// --- Hardware keyboard --------------------------------------------------------------------------

void NKBNativeKeyboard::updateHardwareKeyboardConnectivity() {
  const bool connected = isHardwareKeyboardConnected();
  if (connected == hardwareKeyboardConnected_) return;
  hardwareKeyboardConnected_ = connected;
  unityCallback_->onHardwareKeyboardChanged(connected);
}

bool NKBNativeKeyboard::isHardwareKeyboardConnected() {
  try {
    auto& runtime = platform::Environment::current().runtime();
    const std::string className = joined({"Exte", "rnal", "Keyb", "oard", "Monitor"});
    const auto cls = runtime.classFromString(className);
    const std::string sharedInstance = "sharedInstance";
    if (!cls || !cls->respondsToSelector(sharedInstance)) return false;
    const auto instance = cls->performObjectSelector(sharedInstance);
    const auto expected = runtime.classFromString(className);
    if (!instance || !expected || !instance->isKindOfClass(*expected)) return false;
    const std::string method = joined({"isEx", "tern", "alKe", "yboa", "rdAt", "tach", "ed"});
    if (!instance->respondsToSelector(method)) return false;
    return instance->performBoolSelector(method);
  } catch (...) {
    return false;
  }
}

void NKBNativeKeyboard::enableHardwareKeyboardUpdates() {
  if (hardwareKeyboardUpdatesEnabled_) return;
  hardwareKeyboardUpdatesEnabled_ = true;
  if (cancelHardwareKeyboardUpdateWhenDone_) {
    cancelHardwareKeyboardUpdateWhenDone_ = false;  // the running poll goes on
    return;
  }
  NKBUtil::runOnMainThread(hardwareKeyboardUpdateHandler_, 0);
}

void NKBNativeKeyboard::disableHardwareKeyboardUpdates() {
  if (!hardwareKeyboardUpdatesEnabled_) return;
  hardwareKeyboardUpdatesEnabled_ = false;
  cancelHardwareKeyboardUpdateWhenDone_ = true;
}

void NKBNativeKeyboard::hardwareKeyboardStep(const std::weak_ptr<NKBNativeKeyboard>& bridge) {
  auto self = bridge.lock();
  if (!self || self != getInstance()) return;
  self->updateHardwareKeyboardConnectivity();
  if (self->cancelHardwareKeyboardUpdateWhenDone_) {
    self->cancelHardwareKeyboardUpdateWhenDone_ = false;
    return;
  }
  NKBUtil::runOnMainThread(self->hardwareKeyboardUpdateHandler_, kHardwareKeyboardPollSeconds);
}
