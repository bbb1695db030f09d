#pragma once

#include <exception>
#include <utility>

// Every exported function runs its body through `guarded`, so that no C++ exception ever
// reaches the engine's C code: a failure becomes one system log line and the function's
// fallback result. The line names the function and the exception's type, never its message,
// which may carry the player's text (an engine's callback, or a text the function was given).
namespace nkb::abi {

// Writes "<function> failed: <the exception's type>" to the system log; never throws.
void logFailure(const char* function, const std::exception* error) noexcept;

template <class Result, class Body>
Result guarded(const char* function, Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    logFailure(function, &error);
  } catch (...) {
    logFailure(function, nullptr);
  }
  return fallback;
}

template <class Body>
void guarded(const char* function, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    logFailure(function, &error);
  } catch (...) {
    logFailure(function, nullptr);
  }
}

}  // namespace nkb::abi
