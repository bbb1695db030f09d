// The demo engine framework that NKBDemo.app's launcher loads: with --script FILE it plays a
// session and prints the callbacks; otherwise it runs the terminal playground.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "demo/Playground.h"
#include "demo/ScriptCommand.h"
#include "demo/ScriptRunner.h"
#include "launcher/EngineFramework.h"

namespace {

void printUsage(const char* program) {
  std::cerr << "usage: " << program << "                 the keyboard playground (a terminal)\n"
            << "       " << program << " --script FILE   play a session, print the callbacks\n"
            << "\nA script has one command per line (# starts a comment):\n";
  for (const auto& usage : nkb::demo::scriptVerbUsage()) std::cerr << "  " << usage << '\n';
  std::cerr << "FIELD is one of: name age price email server username password code notes "
               "plate\n";
}

int run(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "NKBDemo";
  if (argc == 1) return nkb::demo::runPlayground();
  const std::string option = argv[1];
  if (option == "--script" && argc == 3)
    return nkb::demo::runScriptFile(argv[2], std::cout, std::cerr);
  if (option == "--help" || option == "-h") {
    printUsage(program);
    return 0;
  }
  printUsage(program);
  return 2;
}

class DemoEngineFramework final : public nkb::EngineFramework {
 public:
  void* appController() override { return appController_; }

  void setExecuteHeader(const nkb::ExecuteHeader* header) override { executeHeader_ = header; }

  int runUIApplicationMainWithArgc(int argc, char** argv) override {
    static int controller = 0;
    appController_ = &controller;
    const int status = run(argc, argv);
    std::cout.flush();
    // The launcher passes no result on, so a failed run ends the process with its status, as
    // an engine's own quit would.
    if (status != 0) std::exit(status);
    return 0;
  }

 private:
  void* appController_ = nullptr;
  const nkb::ExecuteHeader* executeHeader_ = nullptr;
};

class DemoEngineFrameworkClass final : public nkb::EngineFrameworkClass {
 public:
  std::shared_ptr<nkb::EngineFramework> getInstance() override {
    static const auto instance = std::make_shared<DemoEngineFramework>();
    return instance;
  }
};

}  // namespace

extern "C" nkb::EngineFrameworkClass* nkb_enginePrincipalClass() {
  static DemoEngineFrameworkClass principalClass;
  return &principalClass;
}
