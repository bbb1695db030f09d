#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/KeyboardHost.h"
#include "platform/sim/DeviceProfile.h"

namespace platform {
class TextInput;
}

namespace platform::sim {

// The simulated device's on-screen keyboard. It comes up when a text input takes the focus and
// leaves when the focus goes, posting the keyboard notifications with frames in screen
// coordinates: will-show at once, did-change-frame and did-show once the slide-in animation is
// over; will-hide, then did-change-frame (end frame just below the screen) and did-hide.
//
// Like the target platform it decides to hide only at the end of the main-queue turn in which the
// focus went, so an input that takes the focus in the same turn keeps it up. While a hardware
// keyboard is attached it never appears. Main thread only.
class SoftKeyboard final : public KeyboardHost, public std::enable_shared_from_this<SoftKeyboard> {
 public:
  enum class Phase { Hidden, Showing, Shown, Hiding };

  explicit SoftKeyboard(DeviceProfile profile);

  void firstResponderChanged(TextInput* resigned, TextInput* became) override;
  void inputViewsReloaded(TextInput& input) override;

  // Attaching hides a keyboard that is up; detaching brings it up for the focused input.
  void setHardwareKeyboardAttached(bool attached);
  // Any thread may ask (the run-time facility answers from it).
  bool hardwareKeyboardAttached() const { return hardwareKeyboard_.load(); }

  // The user closed the keyboard after the focused input resigned: it leaves at once.
  void dismiss();

  Phase phase() const { return phase_; }
  // Fully on screen: did-show posted and no will-hide since.
  bool isShown() const { return phase_ == Phase::Shown; }
  // The height of the keyboard that is on screen or sliding in, in points; 0 once it leaves.
  double height() const;
  // The frame that the last notification gave as the end frame, in screen coordinates.
  Rect endFrame() const { return endFrame_; }
  // The key window's first responder, or null.
  TextInput* focusedInput() const;
  // The height that the keyboard takes for `input`'s traits.
  double heightFor(const TextInput& input) const;
  const DeviceProfile& profile() const { return profile_; }

 private:
  void show(double height);
  void hide();
  void resize(double height);
  void hideUnlessRefocused();
  // Runs `step` once the animation is over, unless another animation has started meanwhile.
  void afterAnimation(void (SoftKeyboard::*step)());
  void finishShowing();
  void finishHiding();
  void finishResizing();
  void post(std::string_view name, Rect begin, Rect end);
  Rect onScreen(double height) const;
  Rect belowScreen(double height) const;

  DeviceProfile profile_;
  Phase phase_ = Phase::Hidden;
  std::atomic<bool> hardwareKeyboard_{false};
  double targetHeight_ = 0;
  Rect endFrame_;
  // Bumped by every animation start; a finishing step of an older one does nothing.
  std::uint64_t animation_ = 0;
};

const char* toString(SoftKeyboard::Phase phase);

}  // namespace platform::sim
