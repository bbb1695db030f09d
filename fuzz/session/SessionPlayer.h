#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/session/SessionScript.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/SessionInvariants.h"

class NKBNativeKeyboard;
namespace platform::sim {
class SimulatedDevice;
}

namespace fuzz_session {

// Plays a fuzzed session on a fresh simulated phone. The engine is a recording engine that
// answers like the demo's form: Done and Next move to the next field, a cancel gives up the
// focus. The session's invariants are checked after every step and at quiet points; a broken
// one aborts with its description, which the fuzzer reports as a crash.
class SessionPlayer {
 public:
  SessionPlayer();
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  void play(const Command& command);
  // Time passes beyond every time-out and animation; then every invariant is checked.
  void quiet();

 private:
  static constexpr std::size_t kFieldCount = 10;

  NKBNativeKeyboard& bridge() const;
  platform::sim::SimulatedDevice& device() const { return *device_; }

  void startDevice(const Command& command);
  void initialize();
  // The engine takes its text edits as deltas from now on, applied to its copy of the text.
  void takeDeltas();
  void runEngineCommand(const Command& command);
  void runUserAction(const Command& command);
  void autofill(const Command& command);

  // The form's side of the protocol.
  void focus(std::size_t field);
  void blur();
  void show(const std::string& text, std::int32_t start, std::int32_t end,
            const std::string& configuration);
  void update(const std::string& text, std::int32_t start, std::int32_t end);
  void answerCallbacks();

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

  // What the form holds: each field's text, the field it asked the keyboard for, the field
  // whose keyboard it heard shown, and the configuration of the next raw show.
  std::array<std::string, kFieldCount> fieldTexts_;
  std::optional<std::size_t> focused_;
  std::optional<std::size_t> editing_;
  std::string nextConfiguration_ = "{}";
  bool deltas_ = false;
};

}  // namespace fuzz_session
