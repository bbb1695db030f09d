#pragma once

#include <exception>
#include <utility>

// Every exported function runs its body through `guarded`, so that no C++ exception ever
// reaches the engine's C code: a failure becomes one system log line and the function's
// fallback result.
namespace nkb::abi {

// Writes "<function> failed: <reason>" to the system log; never throws.
void logFailure(const char* function, const char* reason) noexcept;

template <class Result, class Body>
Result guarded(const char* function, Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    logFailure(function, error.what());
  } catch (...) {
    logFailure(function, "unknown exception");
  }
  return fallback;
}

template <class Body>
void guarded(const char* function, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    logFailure(function, error.what());
  } catch (...) {
    logFailure(function, "unknown exception");
  }
}

}  // namespace nkb::abi
