#include "platform/psl/PublicSuffixes.h"

#include <libpsl.h>

#include <string>

namespace platform::psl {
namespace {

// Loaded once, read only afterwards (libpsl's lookups do not change it); it lives as long as
// the process.
const psl_ctx_t* list() {
  static const psl_ctx_t* const loaded = [] {
    const psl_ctx_t* latest = psl_latest(nullptr);
    return latest ? latest : psl_builtin();
  }();
  return loaded;
}

}  // namespace

bool isPublicSuffix(std::string_view domain) {
  const psl_ctx_t* suffixes = list();
  // Without any list, every name is one: nothing is saved rather than saved too widely.
  if (!suffixes) return true;
  const std::string name(domain);
  return psl_is_public_suffix2(suffixes, name.c_str(), PSL_TYPE_ANY) != 0;
}

}  // namespace platform::psl
