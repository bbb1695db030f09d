/*
 * Holds the process's one Environment and puts its parts back to their defaults. The three setters
 * here replace a null argument with a default, so callers may pass null to mean "use the toolkit's
 * own".
 */
#include "platform/Environment.h"

#include "platform/BuiltInJsonReader.h"
#include "platform/BuiltInTextBoundaries.h"

namespace platform {

// Members are built in declaration order, so log_ must stay declared ahead of jsonReader_, whose
// reader is given it.
Environment::Environment()
    : textBoundaries_(builtInTextBoundaries()), jsonReader_(builtInJsonReader(log_)) {}

Environment& Environment::current() {
  static Environment environment;
  return environment;
}

// log_ is not reset, so it carries over from before the call.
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
  screenReader_.reset();
  textBoundaries_ = builtInTextBoundaries();
  jsonReader_ = builtInJsonReader(log_);
}

void Environment::setJsonReader(std::shared_ptr<nkb::JsonReader> reader) {
  jsonReader_ = reader ? std::move(reader) : builtInJsonReader(log_);
}

void Environment::setTextBoundaries(std::shared_ptr<TextBoundaries> boundaries) {
  textBoundaries_ = boundaries ? std::move(boundaries) : builtInTextBoundaries();
}

void Environment::setCredentialStore(std::shared_ptr<CredentialStore> store) {
  credentialStore_ = store ? std::move(store) : std::make_shared<UnavailableCredentialStore>();
}

}  // namespace platform
