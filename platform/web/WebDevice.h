#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/KeyboardHost.h"
#include "platform/KeyboardNotifier.h"
#include "platform/SettableHardwareKeyboard.h"
#include "platform/Window.h"
#include "platform/web/BrowserCredentialStore.h"
#include "platform/web/DomTextInputPeer.h"

namespace platform {
class TextInput;
}

namespace platform::web {

// A web browser as the toolkit's device. The page's script (nkb_web.js and js/) gives each
// toolkit input a DOM peer and reports what the user does there; this side turns those reports
// into the toolkit's user actions, and tells the peers what code changed.
//
// The device is the Environment's keyboard host, reachable through current(). Main thread only:
// the browser runs the toolkit on its one thread, from DOM events and the main queue's timer.
class WebDevice final : public KeyboardHost {
  struct Passkey {};

 public:
  // The page's process: the Environment reset onto the performance.now() clock, the page's
  // screen, a key window covering it, this device as keyboard host, the browser's credential
  // store and the hardware-keyboard facility.
  static std::shared_ptr<WebDevice> install();
  // The device that install() made, or null.
  static std::shared_ptr<WebDevice> current();

  WebDevice(Passkey, Rect screenBounds);

  const std::shared_ptr<Window>& window() const { return window_; }

  // The user's actions in the peer of input `id`; an id whose input has left the key window, or
  // that is not the input being edited, is ignored (false, nothing happens): a browser sends keys
  // to the focused element alone, so such an event is a late one for an input the user has left.
  // A replacement may also fill an input that names a content type, as a browser's autofill does
  // wherever the focus is. A replacement of start..end is the user's edit through the toolkit's
  // question; true when the toolkit made it. The element already shows what the user did, and
  // then what code changed in answer.
  bool userReplace(std::int32_t id, std::int32_t start, std::int32_t end,
                   const std::u16string& text);
  // An input method's step: `text` marked in place of the marked text (or the selection), with
  // start..end of it selected; true when the toolkit took it. The element already shows it.
  bool setMarkedText(std::int32_t id, const std::u16string& text, std::int32_t start,
                     std::int32_t end);
  // The input method committed the marked text as it stands; the toolkit judges it now.
  bool commitMarkedText(std::int32_t id);
  // The input method ended its composition with `text` in place of the marked text (or of the
  // selection, when the toolkit holds none), which the element already shows; the toolkit judges
  // it as one edit, never hearing it as marked text first. True when the toolkit made the edit;
  // the element then shows the toolkit's text either way.
  bool commitText(std::int32_t id, const std::u16string& text);
  bool pressReturn(std::int32_t id);
  bool pressDelete(std::int32_t id);
  bool userSelect(std::int32_t id, std::int32_t start, std::int32_t end);
  bool userDismiss(std::int32_t id);

  // What the toolkit holds for input `id`, which the page reads when an event needs it: the
  // input, or null when no input of a window has that id.
  const TextInput* inputWithId(std::int32_t id);

  // The page's reports: the keyboard's height in CSS pixels, the hardware keyboard, the main
  // queue's timer, a credential request's end.
  void keyboardHeightChanged(double height);
  void hardwareKeyboardChanged(bool attached);
  void timerFired();
  void credentialRequestEnded(std::int32_t request, std::optional<std::string> error);

  // The peers hear of focus and reloads themselves (TextInputPeer).
  void firstResponderChanged(TextInput*, TextInput*) override {}
  void inputViewsReloaded(TextInput&) override {}
  // An input that enters a window gets a peer, which it owns; one that leaves gives it back.
  void textInputDidMoveToWindow(TextInput& input) override;

 private:
  // The peer under `id`, while its input lives in a window; a peer that has gone is forgotten.
  std::shared_ptr<DomTextInputPeer> peerWithId(std::int32_t id);
  // Which inputs a user action may reach besides the one being edited.
  enum class Reach { EditedInput, EditedOrAutofilledInput };
  // Runs a user action on the input of peer `id`, if there is one and `reach` covers it. The
  // peer stays alive through the action, even if the input leaves its window meanwhile.
  template <typename Action>
  bool withInput(std::int32_t id, Reach reach, Action action);

  std::shared_ptr<Window> window_;
  KeyboardNotifier keyboard_;
  std::shared_ptr<BrowserCredentialStore> credentials_;
  // What the page last reported. The page's rule: key presses with physical key codes that reach
  // a focused input while no soft keyboard has shown mean a hardware keyboard; a soft keyboard
  // coming up means none.
  std::shared_ptr<SettableHardwareKeyboard> hardwareKeyboard_;
  std::map<std::int32_t, std::weak_ptr<DomTextInputPeer>> peers_;
  std::int32_t nextId_ = 1;
};

}  // namespace platform::web
