#include "launcher/Bundle.h"

#include <dlfcn.h>
#include <syslog.h>

#include <filesystem>
#include <system_error>

namespace nkb {
namespace {

// Says why the loader refused, in debug builds only: a release launch stays silent whatever
// happens, and the system log (not stderr) keeps the terminal clean in both.
void logLoaderError([[maybe_unused]] const char* step, [[maybe_unused]] const std::string& path) {
  [[maybe_unused]] const char* error = dlerror();
#ifndef NDEBUG
  if (error != nullptr) syslog(LOG_DEBUG, "%s %s: %s", step, path.c_str(), error);
#endif
}

}  // namespace

Bundle Bundle::mainBundle() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return Bundle(error ? std::string() : executable.parent_path().string());
}

std::shared_ptr<Bundle> Bundle::bundleWithPath(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return nullptr;
  return std::shared_ptr<Bundle>(new Bundle(path));
}

bool Bundle::isLoaded() const {
  // RTLD_NOLOAD only finds an object already in the process; it never maps one.
  void* handle = dlopen(binaryPath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) {
    dlerror();
    return false;
  }
  dlclose(handle);
  return true;
}

bool Bundle::load() {
  // Binding every symbol now turns a framework with a missing dependency into a failed load
  // instead of a crash in the middle of the run; global, so that what the framework loads in
  // turn can bind to it.
  if (dlopen(binaryPath().c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr) return true;
  logLoaderError("load", binaryPath());
  return false;
}

EngineFrameworkClass* Bundle::principalClass() const {
  // The handle is kept: the class lives in the binary, which must stay for as long as it is used.
  void* handle = dlopen(binaryPath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) {
    dlerror();
    return nullptr;
  }
  void* symbol = dlsym(handle, kPrincipalClassSymbol);
  if (symbol == nullptr) {
    logLoaderError("principal class of", binaryPath());
    return nullptr;
  }
  return reinterpret_cast<PrincipalClassFunction>(symbol)();
}

std::string Bundle::binaryPath() const {
  std::filesystem::path folder(path_);
  if (!folder.has_filename()) folder = folder.parent_path();  // "X.framework/" is "X.framework"
  return path_ + "/" + folder.stem().string();
}

}  // namespace nkb
