#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "nkb/nkb.h"

namespace api_test {

// An engine on the C interface: its ten callbacks append one line each, e.g. "text:12:2:2",
// "autofill:ann:1", "show", "hide", "done", "next", "cancel", "special:1", "height:1008",
// "hardware:1". Text buffers are freed with nkb_freeString, as the engine owns them. The
// callbacks are plain C functions, so one recorder records at a time.
class EngineRecorder {
 public:
  EngineRecorder();
  ~EngineRecorder();
  EngineRecorder(const EngineRecorder&) = delete;
  EngineRecorder& operator=(const EngineRecorder&) = delete;

  // nkb_initialize with the recorder's callbacks.
  void initialize();

  // The lines since the last take, oldest first.
  std::vector<std::string> take();
  // Callbacks entered on another thread than the one that made the recorder.
  int offThreadCalls() const;
  static void record(std::string line);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  int offThreadCalls_ = 0;
  std::thread::id owner_;
};

// The parsed snapshot and log of the simulated device (nkb_sim_snapshot, nkb_sim_takeLog).
nlohmann::json snapshot();
std::vector<std::string> takeLog();

}  // namespace api_test
