#include "platform/Environment.h"

namespace platform {

Environment& Environment::current() {
  static Environment environment;
  return environment;
}

void Environment::reset(std::shared_ptr<Clock> clock) {
  mainQueue_.reset(std::move(clock));
  screen_ = Screen{};
  device_ = Device{};
  notificationCenter_.removeAll();
  application_.setKeyWindow(nullptr);
  runtime_.removeAll();
  credentialStore_ = std::make_shared<UnavailableCredentialStore>();
  keyboardHost_.reset();
  emojiCoverageProvider_.reset();
}

void Environment::setCredentialStore(std::shared_ptr<CredentialStore> store) {
  credentialStore_ = store ? std::move(store) : std::make_shared<UnavailableCredentialStore>();
}

}  // namespace platform
