#include "platform/web/PublicSuffixes.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace platform::web {
namespace {

// The list's rules, sorted bytewise: names, "*." wildcards and "!" exceptions.
constexpr std::string_view kRules[] = {
#include "PublicSuffixRules.inc"
};

bool listed(std::string_view rule) {
  return std::binary_search(std::begin(kRules), std::end(kRules), rule);
}

}  // namespace

// The list's algorithm, for one name: an exception rule makes it a registrable domain, a rule
// naming it or a wildcard over its parent makes it a public suffix, and a name of one label that
// no rule names is one by the default rule "*".
bool isPublicSuffix(std::string_view domain) {
  if (domain.empty()) return false;
  if (listed("!" + std::string(domain))) return false;
  if (listed(domain)) return true;
  const auto dot = domain.find('.');
  if (dot == std::string_view::npos) return true;
  return listed("*" + std::string(domain.substr(dot)));
}

}  // namespace platform::web
