#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "demo/engine/DemoEngine.h"
#include "fuzz/session/SessionScript.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/SessionInvariants.h"

class NKBNativeKeyboard;
namespace platform::sim {
class SimulatedDevice;
}

namespace fuzz_session {

// Plays a fuzzed session on a fresh simulated phone. The engine is the demo's form (its fields and
// its answers to the callbacks: Done and Next move to the next field, a cancel gives up the
// focus), behind a recording engine that takes the bridge's callbacks and hands each to the form
// after the step. The raw show and update commands reach the bridge past the form, as another
// text box of the game would. The session's invariants are checked after every step and at quiet
// points; a broken one aborts with its description, which the fuzzer reports as a crash.
class SessionPlayer {
 public:
  SessionPlayer();
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  void play(const Command& command);
  // Time passes beyond every time-out and animation; then every invariant is checked.
  void quiet();

 private:
  NKBNativeKeyboard& bridge() const;
  platform::sim::SimulatedDevice& device() const { return *device_; }

  void startDevice(const Command& command);
  void initialize();
  // The engine takes its text edits as deltas from now on, applied to its copy of the text.
  void takeDeltas();
  void runEngineCommand(const Command& command);
  void runUserAction(const Command& command);
  void autofill(const Command& command);

  // The engine's side: the form, whose requests the invariants follow, and the raw requests.
  void startForm();
  std::size_t fieldNamed(const std::string& word) const;
  void requested(const nkb::demo::DemoEngine::Request& request);
  void show(const std::string& text, std::int32_t start, std::int32_t end,
            const std::string& configuration);
  void update(const std::string& text, std::int32_t start, std::int32_t end);
  // Hands the callbacks recorded since the last call to the form.
  void answerCallbacks();
  void answer(const std::string& call);

  // After each step: follow the callbacks, answer them, and stop at the first broken invariant.
  void afterStep();
  void failOnProblems();

  FakeEngine engine_;
  SessionInvariants invariants_{engine_};
  std::shared_ptr<platform::sim::SimulatedDevice> device_;
  std::size_t steps_ = 0;
  std::size_t callbacksAnswered_ = 0;
  bool commandGiven_ = false;
  // The engine has set its extended callbacks, which the bridges it makes from then on keep.
  bool extendedCallbacks_ = false;

  std::unique_ptr<nkb::demo::DemoEngine> form_;
  // The configuration of the next raw show.
  std::string nextConfiguration_ = "{}";
  bool deltas_ = false;
};

}  // namespace fuzz_session
