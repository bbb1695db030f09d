#include <memory>

#include "launcher/EngineFramework.h"
#include "launcher/LoadEngineFramework.h"

// The executable holds no engine code: it loads the engine framework from its bundle and hands it
// the process. Whatever happens, the exit status is 0 and nothing is printed.
int main(int argc, char* argv[]) {
  std::shared_ptr<nkb::EngineFramework> instance = loadEngineFramework();
  if (instance != nullptr) instance->runUIApplicationMainWithArgc(argc, argv);
  instance.reset();
  return 0;
}
