#include "capi/core/AbiGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/Environment.h"

namespace nkb::abi {

namespace {

// The exception's type as the source spells it ("std::bad_alloc"), or its mangled name.
std::string typeName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> readable(
      ::abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? readable.get() : mangled;
}

}  // namespace

void logFailure(const char* function, const std::exception* error) noexcept {
  try {
    platform::Environment::current().log().write(
        std::string(function) + " failed: " + (error ? typeName(*error) : "unknown exception"));
  } catch (...) {
    // Nowhere left to report to; the caller still gets its fallback.
  }
}

}  // namespace nkb::abi
