#pragma once

#include <memory>
#include <string>

#include "launcher/EngineFramework.h"

namespace nkb {

// A bundle: a folder that holds a binary named after the folder (without its extension), e.g.
// "UnityFramework.framework/UnityFramework" or "NKBDemo.app/NKBDemo". Loading one is dlopen; a
// loaded bundle is never unloaded.
class Bundle {
 public:
  // The folder that holds the running executable.
  static Bundle mainBundle();
  // Null when `path` is not an existing folder.
  static std::shared_ptr<Bundle> bundleWithPath(const std::string& path);

  const std::string& bundlePath() const { return path_; }
  // Whether the bundle's binary is already in the process, whoever loaded it.
  bool isLoaded() const;
  // Loads the binary; false when it is missing or cannot be loaded.
  bool load();
  // The class returned by the binary's `kPrincipalClassSymbol`; null when the binary is not
  // loaded or exports no such symbol.
  EngineFrameworkClass* principalClass() const;

 private:
  explicit Bundle(std::string path) : path_(std::move(path)) {}

  std::string binaryPath() const;

  std::string path_;
};

}  // namespace nkb
