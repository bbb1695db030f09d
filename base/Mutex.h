#pragma once

// The locks of the state that the engine's threads share with the main thread. A program for a
// page has one thread (WebAssembly without pthreads): there a lock is nothing to take, and leaving
// std::mutex out also leaves out its failure path, whose system_error formats its message with
// snprintf and so links printf into the page. Either is held with std::lock_guard.
#include <mutex>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
namespace nkb {
class Mutex {
 public:
  void lock() noexcept {}
  void unlock() noexcept {}
  bool try_lock() noexcept { return true; }
};
using RecursiveMutex = Mutex;
}  // namespace nkb
#else
namespace nkb {
using Mutex = std::mutex;
using RecursiveMutex = std::recursive_mutex;
}  // namespace nkb
#endif
