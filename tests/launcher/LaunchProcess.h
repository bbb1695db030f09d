#pragma once

#include <map>
#include <string>
#include <vector>

namespace nkb {

struct LaunchResult {
  // The exit status, or -1 when the process did not exit by itself (a signal).
  int exitStatus = -1;
  std::string standardOutput;
  std::string standardError;
};

// Runs `executable` with exactly `arguments` as its argument vector (argv[0] included) and waits
// for it. The environment is the test's own, without LD_PRELOAD and NKB_TEST_* variables, with
// `environment` set over it. Output is caught in files under `scratchFolder`.
LaunchResult launchProcess(const std::string& executable, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::string& scratchFolder);

}  // namespace nkb
