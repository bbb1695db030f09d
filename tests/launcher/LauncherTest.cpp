// Runs the real launcher executable, copied into test bundles whose engine frameworks record what
// they are asked (fixtures/). A loader spy, preloaded, records the launcher's dlopen calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/launcher/LaunchProcess.h"

namespace nkb {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A bundle and its executable share a name: "Recording" gives Recording.app, which holds the
// executable Recording.
std::string bundleFolder(const std::string& name) {
  return std::string(NKB_TEST_BUNDLES_DIR) + "/" + name + ".app";
}

std::string bundleExecutable(const std::string& name) {
  return bundleFolder(name) + "/" + name;
}

std::string frameworkBinary(const std::string& name) {
  return bundleFolder(name) + "/Frameworks/UnityFramework.framework/UnityFramework";
}

// getenv returns null for an unset variable, from which no std::string may be built, so that case
// becomes an empty string.
std::string inheritedSetting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : value;
}

// RTLD_NOLOAD dlopen calls only ask whether the framework is in the process.
bool isLoadedQuery(const json& call) {
  return call["call"] == "dlopen" && call["noload"] == true;
}

// Gives each test its own scratch folder, which holds the child's output files and the call
// record. launch() runs a bundle, and calls() and its helpers then read the record back. The
// record's path is the same for all launches of one test, so a test that launches in a loop
// removes the file before each round.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after the
    // call.
    std::string pattern = std::filesystem::temp_directory_path() / "nkb_launcher_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  // Runs bundle `name` with `arguments` (argv[0] included) and keeps the calls recorded.
  LaunchResult launch(const std::string& name, std::vector<std::string> arguments = {},
                      std::map<std::string, std::string> environment = {}) {
    // An empty vector stands for the usual argv of just the executable's path, so a launch with no
    // argv[0] at all cannot be asked for here.
    if (arguments.empty()) arguments = {bundleExecutable(name)};
    environment["NKB_TEST_CALL_RECORD"] = recordPath();
    // A test that sets LD_PRELOAD itself must include the spy in it, or no dlopen call is
    // recorded.
    if (environment.count("LD_PRELOAD") == 0) environment["LD_PRELOAD"] = NKB_TEST_LOADER_SPY;
    // In a sanitizer build the preloaded spy comes before the sanitizer's runtime, which is fine.
    environment["ASAN_OPTIONS"] = inheritedSetting("ASAN_OPTIONS") + ":verify_asan_link_order=0";
    return launchProcess(bundleExecutable(name), arguments, environment, scratch_);
  }

  std::vector<json> calls() const {
    std::vector<json> calls;
    // The record holds one JSON object per line. If it does not exist, the loop does not run and
    // the list is empty.
    std::ifstream record(recordPath());
    for (std::string line; std::getline(record, line);) calls.push_back(json::parse(line));
    return calls;
  }

  // The calls in order, without the "is it loaded" queries.
  std::vector<std::string> callNames() const {
    std::vector<std::string> names;
    for (const json& call : calls()) {
      if (!isLoadedQuery(call)) names.push_back(call["call"]);
    }
    return names;
  }

  // Gives a null json when there is no such call. Queries are skipped, so firstCall("dlopen") is
  // the call that really loads.
  json firstCall(const std::string& name) const {
    for (const json& call : calls()) {
      if (call["call"] == name && !isLoadedQuery(call)) return call;
    }
    return json();
  }

  std::string recordPath() const { return scratch_ + "/calls.jsonl"; }

  std::string scratch_;
};

// A failed spawn shows up here too, as status -1 with the reason in standardError.
void expectSilentSuccess(const LaunchResult& result) {
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_THAT(result.standardOutput, IsEmpty());
  EXPECT_THAT(result.standardError, IsEmpty());
}

TEST_F(LauncherTest, LoadsTheFrameworkFromItsBundleHandsItTheExecutableHeaderAndRunsIt) {
  expectSilentSuccess(launch("Recording"));

  EXPECT_THAT(callNames(), ElementsAre("dlopen", "loaded", "getInstance", "appController",
                                       "setExecuteHeader", "runUIApplicationMainWithArgc"));
  const std::vector<json> recorded = calls();
  // front() on an empty vector is undefined, so the test has to stop here if nothing was recorded.
  ASSERT_FALSE(recorded.empty());
  EXPECT_TRUE(isLoadedQuery(recorded.front())) << "asks whether it is loaded before loading";
  EXPECT_EQ(recorded.front()["path"], frameworkBinary("Recording"));
  EXPECT_EQ(firstCall("dlopen")["path"], frameworkBinary("Recording"));
  EXPECT_EQ(firstCall("setExecuteHeader")["isMainImageHeader"], true);
}

// Preloading puts the framework itself into the process before the launcher's main runs. The
// expected calls are those of a normal launch without the leading "dlopen".
TEST_F(LauncherTest, AlreadyLoadedFrameworkIsNotLoadedAgainButStillRuns) {
  const std::string preload = std::string(NKB_TEST_LOADER_SPY) + ":" + frameworkBinary("Recording");

  expectSilentSuccess(launch("Recording", {}, {{"LD_PRELOAD", preload}}));

  EXPECT_THAT(callNames(), ElementsAre("loaded", "getInstance", "appController", "setExecuteHeader",
                                       "runUIApplicationMainWithArgc"));
  EXPECT_EQ(firstCall("setExecuteHeader")["isMainImageHeader"], true);
}

// The sequence matches that of the "Recording" bundle except that "setExecuteHeader" is absent.
TEST_F(LauncherTest, EngineWithAnAppControllerKeepsItsHeader) {
  expectSilentSuccess(launch("WithAppController"));

  EXPECT_THAT(callNames(), ElementsAre("dlopen", "loaded", "getInstance", "appController",
                                       "runUIApplicationMainWithArgc"));
}

// Each bundle breaks one step later than the one before, and its list ends with the last call that
// was still made. Without a framework there is not even an attempt to load, while an unloadable
// one is tried once. The launcher still exits with 0 each time.
TEST_F(LauncherTest, MissingOrBrokenEngineIsNeverCalledAndNothingIsPrinted) {
  const struct {
    std::string bundle;
    std::vector<std::string> calls;
  } cases[] = {
      {"WithoutFramework", {}},
      {"Unloadable", {"dlopen"}},
      {"WithoutPrincipalClass", {"dlopen", "loaded"}},
      {"WithoutInstance", {"dlopen", "loaded", "getInstance"}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.bundle);
    // Removing a file that does not exist is no error, so the first round needs no special case.
    std::filesystem::remove(recordPath());

    expectSilentSuccess(launch(testCase.bundle));

    EXPECT_THAT(callNames(), ElementsAreArray(testCase.calls));
  }
}

TEST_F(LauncherTest, ArgumentsReachTheEngineUnchanged) {
  // The vectors hold what a shell or a joined command line would alter: empty strings, padding,
  // quotes, line breaks, $HOME and *. The first also has an argv[0] that is not the executable's
  // path.
  const std::vector<std::vector<std::string>> argumentVectors = {
      {"Recording"},
      {bundleExecutable("Recording"), ""},
      {"", "", ""},
      {"argv zero with spaces", "two words", "", "  padded  ", "--option=a b", "tab\there",
       "line\nbreak", "ünïcødé ✓ 🎮", "'quoted' \"twice\"", "$HOME", "*"},
  };
  for (const std::vector<std::string>& arguments : argumentVectors) {
    SCOPED_TRACE(json(arguments).dump());
    std::filesystem::remove(recordPath());

    expectSilentSuccess(launch("Recording", arguments));

    const json run = firstCall("runUIApplicationMainWithArgc");
    // Indexing a constant null json throws, so a run that never happened has to end the test here.
    ASSERT_FALSE(run.is_null());
    EXPECT_EQ(run["argc"], arguments.size());
    EXPECT_EQ(run["argv"], json(arguments));
    EXPECT_EQ(run["argvEndsWithNull"], true);
  }
}

TEST_F(LauncherTest, ExitStatusIsZeroWhateverTheRunReturns) {
  // An exit status keeps only the low eight bits, so a run result of -1 that was passed on would
  // show as 255, and 42 as 42.
  for (const char* runResult : {"1", "42", "-1"}) {
    SCOPED_TRACE(runResult);
    std::filesystem::remove(recordPath());

    expectSilentSuccess(launch("Recording", {}, {{"NKB_TEST_RUN_RESULT", runResult}}));

    // A launcher that never reached the engine would also exit with 0, so the call itself has to
    // be checked.
    EXPECT_THAT(callNames(), ::testing::Contains("runUIApplicationMainWithArgc"));
  }
}

}  // namespace
}  // namespace nkb
