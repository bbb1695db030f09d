#pragma once

#include <memory>

#include "base/JsonReader.h"
#include "platform/Application.h"
#include "platform/CredentialStore.h"
#include "platform/KeyboardHost.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Runtime.h"
#include "platform/Screen.h"
#include "platform/ScreenReader.h"
#include "platform/SystemLog.h"
#include "platform/TextBoundaries.h"

namespace platform {

class EmojiCoverageProvider;

// The process-wide objects that the target platform offers as singletons (the main queue, the
// main screen, the current device, the system log...). They live together in one place so that
// the simulated device can replace them all at once, and nothing else in the process is global.
//
// A device registers here the services that only it can offer: the credential store, the
// keyboard host, the emoji font's coverage, and the hardware-keyboard facility (a Runtime class,
// HardwareKeyboardMonitor.h). A bare platform has none of them and falls back to a safe answer.
class Environment {
 public:
  static Environment& current();

  MainQueue& mainQueue() { return mainQueue_; }
  SystemLog& log() { return log_; }
  Screen& screen() { return screen_; }
  Device& device() { return device_; }
  NotificationCenter& notificationCenter() { return notificationCenter_; }
  Application& application() { return application_; }
  // Classes looked up by name at run time.
  Runtime& runtime() { return runtime_; }

  // The shared web credential store; a bare platform has none and refuses every request.
  std::shared_ptr<CredentialStore> credentialStore() const { return credentialStore_; }
  void setCredentialStore(std::shared_ptr<CredentialStore> store);

  // Whoever presents the keyboard; none on a bare platform.
  std::shared_ptr<KeyboardHost> keyboardHost() const { return keyboardHost_; }
  void setKeyboardHost(std::shared_ptr<KeyboardHost> host) { keyboardHost_ = std::move(host); }

  // What the device knows of its colour emoji font; none on a bare platform, where
  // colorEmojiCoverage() answers from the Unicode properties.
  std::shared_ptr<EmojiCoverageProvider> emojiCoverageProvider() const {
    return emojiCoverageProvider_;
  }
  void setEmojiCoverageProvider(std::shared_ptr<EmojiCoverageProvider> provider) {
    emojiCoverageProvider_ = std::move(provider);
  }

  // The screen reader that announcements go to; none on a bare platform, where they go nowhere.
  std::shared_ptr<ScreenReader> screenReader() const { return screenReader_; }
  void setScreenReader(std::shared_ptr<ScreenReader> reader) { screenReader_ = std::move(reader); }

  // Where user-perceived characters begin and end: the device's, else the toolkit's own
  // (BuiltInTextBoundaries.h). Asked for every key that deletes, so it stays one call away.
  const TextBoundaries& textBoundaries() const { return *textBoundaries_; }
  void setTextBoundaries(std::shared_ptr<TextBoundaries> boundaries);

  // Reads the JSON texts that the engine hands over (configurations, rule sets): the device's,
  // else the toolkit's own (BuiltInJsonReader.h).
  const nkb::JsonReader& jsonReader() const { return *jsonReader_; }
  void setJsonReader(std::shared_ptr<nkb::JsonReader> reader);

  // Process uptime in seconds, on the main queue's clock.
  double uptime() const { return mainQueue_.now(); }

  // A fresh process: empty main queue on `clock`, default screen and device, no observers, no
  // key window, no runtime classes, no credential store, no keyboard host, no emoji coverage
  // provider, no screen reader, and the toolkit's own text boundaries and JSON reader. The
  // calling thread becomes the main thread. Only for the simulated device and tests, while no
  // other thread uses the platform.
  void reset(std::shared_ptr<Clock> clock);

 private:
  Environment();

  MainQueue mainQueue_;
  SystemLog log_;
  Screen screen_;
  Device device_;
  NotificationCenter notificationCenter_;
  Application application_;
  Runtime runtime_;
  std::shared_ptr<CredentialStore> credentialStore_ =
      std::make_shared<UnavailableCredentialStore>();
  std::shared_ptr<KeyboardHost> keyboardHost_;
  std::shared_ptr<EmojiCoverageProvider> emojiCoverageProvider_;
  std::shared_ptr<ScreenReader> screenReader_;
  std::shared_ptr<TextBoundaries> textBoundaries_;
  std::shared_ptr<nkb::JsonReader> jsonReader_;
};

}  // namespace platform
