#include "keyboard/engine/CallbackGuard.h"

#include <mutex>

void CallbackGuard::reportThrow(std::string_view name) const noexcept {
  try {
    {
      // Once per callback: an engine that throws on every call would otherwise flood the log
      // from the pump.
      std::lock_guard lock(threwLock_);
      if (std::exchange(threw_[name], true)) return;
    }
    if (throwLog_) throwLog_(std::string(name) + " threw; the bridge goes on without it");
  } catch (...) {
    // Nowhere left to report to: the call still returns.
  }
}
