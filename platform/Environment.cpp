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
}

}  // namespace platform
