/*
 * Runs the keyboard as a four-phase machine driven by focus changes, trait reloads and the
 * hardware-keyboard switch. Showing and hiding post their will-notice at once and queue a
 * finishing step on the main queue, which sets the resting phase and posts the did-notices. The
 * steps share `targetHeight_`, `endFrame_` and the `animation_` counter, which makes a step
 * outdated by a later animation do nothing. The object must be owned by a shared_ptr, because
 * queued work reaches it through weak_from_this().
 */
#include "platform/sim/SoftKeyboard.h"

#include <string>
#include <utility>

#include "platform/Environment.h"
#include "platform/NotificationCenter.h"
#include "platform/TextInput.h"
#include "platform/TextInputTraits.h"
#include "platform/Window.h"

namespace platform::sim {

// `profile_` is declared first and so initialised first; the other initialisers read it, not the
// moved-from parameter.
SoftKeyboard::SoftKeyboard(DeviceProfile profile)
    : profile_(std::move(profile)),
      hardwareKeyboard_(profile_.hardwareKeyboard),
      endFrame_(belowScreen(0)) {}

void SoftKeyboard::firstResponderChanged(TextInput* /*resigned*/, TextInput* became) {
  if (hardwareKeyboard_) return;
  if (!became) {
    // The platform waits for the end of the run-loop turn: another input may take over.
    std::weak_ptr<SoftKeyboard> weak = weak_from_this();
    // The weak pointer lets the keyboard be destroyed while this waits. If focus goes from A to
    // nothing to B in one turn, the check finds B and leaves the keyboard up.
    Environment::current().mainQueue().dispatchAfter(0, [weak] {
      if (auto self = weak.lock()) self->hideUnlessRefocused();
    });
    return;
  }
  const double height = heightFor(*became);
  // A keyboard on its way out is shown afresh; the new animation number cancels the pending
  // finishHiding.
  if (phase_ == Phase::Hidden || phase_ == Phase::Hiding) {
    show(height);
  } else {
    resize(height);
  }
}

void SoftKeyboard::inputViewsReloaded(TextInput& input) {
  if (hardwareKeyboard_ || phase_ == Phase::Hidden || phase_ == Phase::Hiding) return;
  resize(heightFor(input));
}

void SoftKeyboard::setHardwareKeyboardAttached(bool attached) {
  if (attached == hardwareKeyboard_) return;
  hardwareKeyboard_ = attached;
  if (attached) {
    // Calls hide() directly, since hideUnlessRefocused() returns early once the hardware flag is
    // set.
    if (phase_ == Phase::Showing || phase_ == Phase::Shown) hide();
  } else if (TextInput* input = focusedInput()) {
    show(heightFor(*input));
  }
}

void SoftKeyboard::dismiss() {
  // The input must have resigned before this, or the focus check keeps the keyboard up.
  hideUnlessRefocused();
}

double SoftKeyboard::height() const {
  // Already 0 while hiding, although `targetHeight_` keeps its value for the hide frames.
  return phase_ == Phase::Showing || phase_ == Phase::Shown ? targetHeight_ : 0;
}

TextInput* SoftKeyboard::focusedInput() const {
  auto window = Environment::current().application().keyWindow();
  return window ? window->firstResponder() : nullptr;
}

double SoftKeyboard::heightFor(const TextInput& input) const {
  // The platform treats the default autocorrection as on.
  const bool autocorrection = input.autocorrectionType() != TextAutocorrectionType::No;
  const bool suggestions = autocorrection && !input.isSecureTextEntry();
  // With a profile height of 300 and a bar of 50, a plain input gets 350; a secure one, or one
  // with autocorrection off, gets 300.
  return profile_.keyboardHeight + (suggestions ? profile_.suggestionBarHeight : 0);
}

void SoftKeyboard::show(double height) {
  phase_ = Phase::Showing;
  targetHeight_ = height;
  // Must precede afterAnimation(), which captures the number. If a show takes 1 and a hide then
  // takes 2, the show's step sees 2 and does nothing.
  ++animation_;
  post(KeyboardNotification::WillShow, belowScreen(height), onScreen(height));
  afterAnimation(&SoftKeyboard::finishShowing);
}

void SoftKeyboard::hide() {
  phase_ = Phase::Hiding;
  ++animation_;
  post(KeyboardNotification::WillHide, onScreen(targetHeight_), belowScreen(targetHeight_));
  afterAnimation(&SoftKeyboard::finishHiding);
}

void SoftKeyboard::resize(double height) {
  if (height == targetHeight_) return;
  targetHeight_ = height;
  // While sliding in, the frame that did-show reports already follows the new height.
  if (phase_ != Phase::Shown) return;
  // Two resizes within one animation thus post a single did-change-frame, with the later height.
  ++animation_;
  afterAnimation(&SoftKeyboard::finishResizing);
}

void SoftKeyboard::hideUnlessRefocused() {
  if (focusedInput() || hardwareKeyboard_) return;
  if (phase_ == Phase::Showing || phase_ == Phase::Shown) hide();
}

void SoftKeyboard::afterAnimation(void (SoftKeyboard::*step)()) {
  std::weak_ptr<SoftKeyboard> weak = weak_from_this();
  const std::uint64_t animation = animation_;
  Environment::current().mainQueue().dispatchAfter(profile_.animationSeconds,
                                                   [weak, animation, step] {
                                                     auto self = weak.lock();
                                                     if (self && self->animation_ == animation) {
                                                       ((*self).*step)();
                                                     }
                                                   });
}

void SoftKeyboard::finishShowing() {
  // Set before posting, so an observer that asks during the notices finds the keyboard shown.
  phase_ = Phase::Shown;
  const Rect frame = onScreen(targetHeight_);
  post(KeyboardNotification::DidChangeFrame, belowScreen(targetHeight_), frame);
  post(KeyboardNotification::DidShow, belowScreen(targetHeight_), frame);
}

void SoftKeyboard::finishHiding() {
  phase_ = Phase::Hidden;
  const Rect frame = belowScreen(targetHeight_);
  post(KeyboardNotification::DidChangeFrame, onScreen(targetHeight_), frame);
  post(KeyboardNotification::DidHide, onScreen(targetHeight_), frame);
}

void SoftKeyboard::finishResizing() {
  // `endFrame_` still holds the previous end frame here; post() takes it by value before
  // overwriting it.
  post(KeyboardNotification::DidChangeFrame, endFrame_, onScreen(targetHeight_));
}

void SoftKeyboard::post(std::string_view name, Rect begin, Rect end) {
  endFrame_ = end;
  Notification notification;
  notification.name = std::string(name);
  notification.keyboardFrameBegin = begin;
  notification.keyboardFrameEnd = end;
  notification.animationDuration = profile_.animationSeconds;
  Environment::current().notificationCenter().post(notification);
}

Rect SoftKeyboard::onScreen(double height) const {
  // On a screen 800 high, a height of 300 gives y = 500; belowScreen() gives the same size at y =
  // 800.
  return {0, profile_.screenHeight - height, profile_.screenWidth, height};
}

Rect SoftKeyboard::belowScreen(double height) const {
  return {0, profile_.screenHeight, profile_.screenWidth, height};
}

const char* toString(SoftKeyboard::Phase phase) {
  switch (phase) {
    case SoftKeyboard::Phase::Hidden:
      return "hidden";
    case SoftKeyboard::Phase::Showing:
      return "showing";
    case SoftKeyboard::Phase::Shown:
      return "shown";
    case SoftKeyboard::Phase::Hiding:
      return "hiding";
  }
  return "hidden";
}

}  // namespace platform::sim
