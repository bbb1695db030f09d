#pragma once

#include <link.h>

#include <memory>

// What the launcher asks of the engine framework that it loads from the bundle. A framework is a
// shared library at <bundle>/Frameworks/UnityFramework.framework/UnityFramework that exports
// `nkb_enginePrincipalClass` (declared below) and implements these two interfaces.

namespace nkb {

// The executable's own image header, handed to the engine so that it can find the main image.
using ExecuteHeader = ElfW(Ehdr);

// The framework's single instance.
class EngineFramework {
 public:
  virtual ~EngineFramework() = default;

  // Null while the engine's application controller does not exist yet.
  virtual void* appController() = 0;
  // Called only while `appController()` is null, before the run; the engine keeps the pointer.
  virtual void setExecuteHeader(const ExecuteHeader* header) = 0;
  // Runs the application with `main`'s arguments as the system gave them (argv[argc] is null).
  // Normally never returns; the launcher ignores the result.
  virtual int runUIApplicationMainWithArgc(int argc, char** argv) = 0;
};

// The framework's principal class: the way to its instance.
class EngineFrameworkClass {
 public:
  virtual ~EngineFrameworkClass() = default;

  // The framework's single instance, or null.
  virtual std::shared_ptr<EngineFramework> getInstance() = 0;
};

// Name of the one symbol through which the launcher finds the principal class.
inline constexpr char kPrincipalClassSymbol[] = "nkb_enginePrincipalClass";

using PrincipalClassFunction = EngineFrameworkClass* (*)();

}  // namespace nkb

// Defined by the framework (and nowhere else); the launcher looks it up by name at run time.
// The class object it returns lives as long as the framework stays loaded.
extern "C" __attribute__((visibility("default"))) nkb::EngineFrameworkClass*
nkb_enginePrincipalClass();
