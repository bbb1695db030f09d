#include "capi/core/AbiGuard.h"

#include <string>

#include "platform/Environment.h"

namespace nkb::abi {

void logFailure(const char* function, const char* reason) noexcept {
  try {
    platform::Environment::current().log().write(std::string(function) +
                                                 " failed: " + (reason ? reason : "unknown"));
  } catch (...) {
    // Nowhere left to report to; the caller still gets its fallback.
  }
}

}  // namespace nkb::abi
