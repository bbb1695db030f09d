/*
 * Runs a child process through posix_spawn, waits for it and returns its exit status with the text
 * it wrote. Descriptors 1 and 2 go straight to files in the scratch folder, which are read only
 * after the child has ended, so a long output cannot fill a pipe and stall either side. The files
 * have fixed names and are truncated by each launch, so launches that overlap in time need
 * separate folders.
 */
#include "tests/launcher/LaunchProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace nkb {
namespace {

// Whether the test's own `entry` ("NAME=value") stays out of the child's environment.
bool isLeftOut(std::string_view entry, const std::map<std::string, std::string>& environment) {
  // An entry without '=' counts as a name as a whole, because substr with npos takes the full
  // string.
  const std::string name(entry.substr(0, entry.find('=')));
  return name == "LD_PRELOAD" || name.starts_with("NKB_TEST_") || environment.count(name) != 0;
}

std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& environment) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!isLeftOut(*entry, environment)) entries.emplace_back(*entry);
  }
  // The filter above applies only to inherited entries, so an LD_PRELOAD or NKB_TEST_ variable
  // given by the caller still reaches the child, and a name in the map is never there twice.
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
  return entries;
}

// The C view of `strings`, null-terminated; it points into `strings`.
std::vector<char*> cStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers hold only while `strings` and its elements stay unchanged.
  for (std::string& string : strings) pointers.push_back(string.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace

LaunchResult launchProcess(const std::string& executable, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::string& scratchFolder) {
  const std::string outputPath = scratchFolder + "/stdout";
  const std::string errorPath = scratchFolder + "/stderr";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&files, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  std::vector<std::string> argumentStrings = arguments;
  std::vector<std::string> environmentStrings = childEnvironment(environment);
  std::vector<char*> argv = cStrings(argumentStrings);
  std::vector<char*> envp = cStrings(environmentStrings);

  LaunchResult result;
  pid_t child = 0;
  const int spawnError =
      posix_spawn(&child, executable.c_str(), &files, nullptr, argv.data(), envp.data());
  // Done before the error check, so both ways out release the actions.
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns its error number instead of setting errno. The exit status stays -1 and
  // the output files are not read.
  if (spawnError != 0) {
    result.standardError = "posix_spawn failed: " + std::to_string(spawnError);
    return result;
  }
  int status = 0;
  // A signal handled by the test process can interrupt the wait, which is then started again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  result.standardOutput = readFile(outputPath);
  result.standardError = readFile(errorPath);
  return result;
}

}  // namespace nkb
