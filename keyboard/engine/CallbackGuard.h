#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/Mutex.h"

// The one way the bridge calls into the engine. A callback that throws (a C++ engine, or a
// binding whose runtime lets an exception through) is stopped here: the call returns as if the
// callback had, so the update pump, the poll or the user's action that called it goes on. The
// first throw of each callback is logged by the callback's name only: the exception's message is
// the engine's and may carry the player's text.
//
// A bridge that has been replaced is silenced: from then on none of its callbacks is called, in
// whatever pass it is still in.
class CallbackGuard {
 public:
  // Where the one line about a callback that threw goes (the system log, as the bridge sets it).
  using ThrowLog = std::function<void(const std::string& line)>;

  explicit CallbackGuard(ThrowLog throwLog = nullptr) : throwLog_(std::move(throwLog)) {}
  CallbackGuard(const CallbackGuard&) = delete;
  CallbackGuard& operator=(const CallbackGuard&) = delete;

  // Runs `call`, which calls the engine's callback named `name` (its name in nkb.h), unless
  // silenced: then no text buffer is made for it either.
  template <class Call>
  void call(std::string_view name, Call&& call) const noexcept {
    if (silenced_.load(std::memory_order_acquire)) return;
    try {
      std::forward<Call>(call)();
    } catch (...) {
      // Whatever the engine threw is its own; the bridge must outlive it.
      reportThrow(name);
    }
  }

  // Any thread: no callback is called from now on.
  void silence() { silenced_.store(true, std::memory_order_release); }
  bool silenced() const { return silenced_.load(std::memory_order_acquire); }

 private:
  void reportThrow(std::string_view name) const noexcept;

  const ThrowLog throwLog_;
  std::atomic<bool> silenced_ = false;
  // The callbacks that have thrown, by name: their one line stays one line on any thread.
  mutable nkb::Mutex threwLock_;
  mutable std::unordered_map<std::string_view, bool> threw_;
};
