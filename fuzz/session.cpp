// A keyboard session read from the input, one command per line (fuzz/session/SessionScript.h):
// the engine's commands with the demo form's configurations or any JSON, the user's actions on
// the simulated phone with any text, device changes and time. The sanitizers watch every step;
// the session's invariants are checked after each one and at quiet points, and once more at
// the end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/session/SessionPlayer.h"
#include "fuzz/session/SessionScript.h"

namespace {

// Longer sessions add little that shorter ones do not reach, and cost time.
constexpr int kMostCommands = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz_session::SessionPlayer player;
  for (int played = 0; !input.empty() && played < kMostCommands;) {
    const auto end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (const auto command = fuzz_session::parseLine(line)) {
      player.play(*command);
      ++played;
    }
  }
  player.quiet();
  return 0;
}
