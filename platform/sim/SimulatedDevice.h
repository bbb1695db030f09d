#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyboardHost.h"
#include "platform/Window.h"
#include "platform/sim/AnnouncementRecorder.h"
#include "platform/sim/DeviceProfile.h"
#include "platform/sim/HardwareKeyboardFacility.h"
#include "platform/sim/InMemoryCredentialStore.h"
#include "platform/sim/SoftKeyboard.h"

namespace platform {
class TextInput;
}

namespace platform::sim {

// A phone or tablet for tests, the demo and tools: a fresh process on a manual clock, a key
// window that covers the screen, the soft keyboard, an in-memory credential store, the
// hardware-keyboard facility, the installed colour emoji font and a screen reader that records
// what it is asked to say, plus the user's actions on the
// focused text input.
//
// The device is the Environment's keyboard host, so the one that the last reset installed is
// always reachable through current(); nothing else holds it globally. Main thread only.
class SimulatedDevice final : public KeyboardHost {
  struct Passkey {};

 public:
  // A fresh process on `profile`: Environment reset onto a manual clock at 0, the profile's
  // screen and idiom, a key window covering the screen, the soft keyboard as keyboard host, an
  // empty in-memory credential store, the hardware-keyboard facility registered, the emoji
  // coverage of the installed fonts (fontconfig), a screen reader that has heard nothing, and the
  // system log captured (earlier lines dropped).
  static std::shared_ptr<SimulatedDevice> reset(
      const DeviceProfile& profile = DeviceProfile::phone());
  // The device that the last reset installed, or null when the Environment has none.
  static std::shared_ptr<SimulatedDevice> current();

  SimulatedDevice(Passkey, DeviceProfile profile);

  // Time: moves the manual clock on by `seconds`, running the due main-queue work in order
  // (advance(0) runs what is due now).
  void advance(double seconds);
  double now() const;

  // The user's actions on the focused input (the key window's first responder). Each raises the
  // delegate questions and notices that the platform raises for it. With no focused input they
  // do nothing and answer false; otherwise they answer true, whether or not a delegate refused.
  //
  // One key press per user-perceived character: each press replaces the selection.
  bool type(const std::u16string& text);
  // One edit replacing the selection with the whole text.
  bool paste(const std::u16string& text);
  // The return key: the selection replaced by "\n", through the same question as any edit.
  bool pressReturn();
  // The delete key: the input's deleteBackward.
  bool pressDelete();
  // The user drags the selection: clamped and ordered, no delegate notice.
  bool select(std::int32_t start, std::int32_t end);
  // The input method: marks `text` in place of the marked text (or the selection), selecting
  // from `selectedStart` to `selectedEnd` inside it; an empty text removes the marked text.
  bool setMarkedText(const std::u16string& text, std::int32_t selectedStart,
                     std::int32_t selectedEnd);
  // The input method commits its marked text as it stands.
  bool unmarkText();
  // The input method ends its composition with `text` in place of its marked text (a conversion
  // chosen at the last moment, an emoji from its list), as one edit.
  bool commitMarkedText(const std::u16string& text);
  // The keyboard's dismiss key: the input resigns (ending its editing), then the keyboard leaves.
  bool dismissKeyboard();
  // Autofill: the input of the key window whose content type is `contentType` gets `text` as one
  // edit replacing its whole text, focused or not. False when no input has that content type.
  bool autofill(std::string_view contentType, const std::u16string& text);
  void setHardwareKeyboard(bool attached);

  // How the hardware-keyboard facility answers from now on.
  void setHardwareKeyboardFailure(HardwareKeyboardFailure failure);

  const DeviceProfile& profile() const { return profile_; }
  const std::shared_ptr<Window>& window() const { return window_; }
  SoftKeyboard& keyboard() const { return *keyboard_; }
  InMemoryCredentialStore& credentials() const { return *credentials_; }
  // What the screen reader was asked to say since the reset, in order.
  const std::vector<std::u16string>& announcements() const {
    return screenReader_->announcements();
  }
  TextInput* focusedInput() const { return keyboard_->focusedInput(); }
  bool keyboardShown() const { return keyboard_->isShown(); }
  double keyboardHeight() const { return keyboard_->height(); }
  // The system log lines captured since the last call.
  std::vector<std::string> takeLogLines();

  void firstResponderChanged(TextInput* resigned, TextInput* became) override;
  void inputViewsReloaded(TextInput& input) override;

 private:
  DeviceProfile profile_;
  std::shared_ptr<Window> window_;
  std::shared_ptr<SoftKeyboard> keyboard_;
  std::shared_ptr<InMemoryCredentialStore> credentials_;
  std::shared_ptr<HardwareKeyboardFacility> hardwareKeyboardFacility_;
  std::shared_ptr<AnnouncementRecorder> screenReader_;
};

}  // namespace platform::sim
