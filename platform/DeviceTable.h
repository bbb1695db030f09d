#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/JsonReader.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/EmojiCoverage.h"
#include "platform/KeyboardHost.h"
#include "platform/MainQueue.h"
#include "platform/Runtime.h"
#include "platform/Screen.h"
#include "platform/ScreenReader.h"
#include "platform/TextBoundaries.h"
#include "platform/Window.h"

namespace platform {

// What a device provides to the toolkit, in one table that the device fills once and installs:
// one table per device, as a video backend fills one struct of hooks. The simulated phone
// (platform/sim/SimulatedDevice.cpp, reset) is the one to copy.
//
// Besides the table, a device does two things of its own: it drives the user's edits through the
// inputs' user-edit path (userReplace, insertText, deleteBackward, userSelect, setMarkedText),
// and it posts the keyboard notifications on the notification centre with the keyboard's frames.
struct DeviceTable {
  // The main queue's clock: a manual one that the device advances, or the system's.
  std::shared_ptr<Clock> clock{};
  // The screen, and the idiom that the current device reports.
  Screen screen{};
  std::optional<std::int64_t> userInterfaceIdiom = Device::kPhone;
  // The window that the hidden inputs go in.
  std::shared_ptr<Window> keyWindow{};
  // Hears focus changes, reloads, and inputs entering or leaving a window; a device that mirrors
  // inputs gives each a TextInputPeer there (TextInput::setPeer) and takes it back when it leaves.
  std::shared_ptr<KeyboardHost> keyboardHost{};
  // With a real event loop: keeps one timer armed for the earliest due time, and calls
  // MainQueue::runDue when it fires. None where the device advances a manual clock itself.
  MainQueue::DueTimeObserver dueTimeObserver{};
  // The services; each may be left out. Without a credential store the toolkit refuses every
  // request; without the hardware-keyboard facility (the Runtime class that
  // HardwareKeyboardMonitor.h names) it sees no hardware keyboard; without emoji coverage it
  // answers from the Unicode emoji properties.
  std::shared_ptr<CredentialStore> credentialStore{};
  std::shared_ptr<RuntimeClass> hardwareKeyboardFacility{};
  std::shared_ptr<EmojiCoverageProvider> emojiCoverage{};
  // The screen reader that announcements go to. Left out where the system has none that an app
  // can reach: announcements then go nowhere.
  std::shared_ptr<ScreenReader> screenReader{};
  // Grapheme boundaries. Left out, the toolkit uses its own: ICU's break iterator where ICU is
  // linked; a device built without ICU (a web page) brings the platform's own segmenter here.
  std::shared_ptr<TextBoundaries> textBoundaries{};
  // The JSON texts' reader. Left out, the toolkit's own: nlohmann/json where it is linked; a
  // device built without it (a web page) brings the platform's own parser here.
  std::shared_ptr<nkb::JsonReader> jsonReader{};
};

// A fresh process on `table`'s clock (Environment::reset), with every entry of the table in
// place. The calling thread becomes the main thread.
void installDevice(DeviceTable table);

}  // namespace platform
