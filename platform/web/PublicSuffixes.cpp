#include "platform/web/PublicSuffixes.h"

#include <string>

namespace platform::web {
namespace {

// The list's rules, sorted bytewise, each ended by a line feed: names, "*." wildcards and "!"
// exceptions.
constexpr char kRulesText[] =
#include "PublicSuffixRules.inc"
    ;
constexpr std::string_view kRules(kRulesText, sizeof kRulesText - 1);

// A binary search over the lines of kRules. The bounds are always the starts of lines: each
// step takes the line around the middle byte and keeps the half the rule would lie in.
bool listed(std::string_view rule) {
  std::size_t low = 0;
  std::size_t high = kRules.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    // No line feed before the middle: npos + 1 wraps to the text's start.
    const std::size_t begin = middle == 0 ? 0 : kRules.rfind('\n', middle - 1) + 1;
    const std::size_t end = kRules.find('\n', middle);
    const std::string_view line = kRules.substr(begin, end - begin);
    if (line == rule) return true;
    if (line < rule) {
      low = end + 1;
    } else {
      high = begin;
    }
  }
  return false;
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
