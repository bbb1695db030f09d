#include "platform/web/PublicSuffixes.h"

#include <string>

#include "platform/web/PublicSuffixKey.h"

namespace platform::web {
namespace {

// The list's rules as platform/web/PublicSuffixKey.h spells them, sorted bytewise, each line
// leaving out what it shares with the line before and ended by a line feed.
constexpr char kRulesText[] =
#include "PublicSuffixRules.inc"
    ;
constexpr std::string_view kRules(kRulesText, sizeof kRulesText - 1);

// One pass over the lines, each rebuilt on the one before, until the rule or a key past it. A
// lookup is rare (a credential saved) and the text stays half the size a searchable table has.
bool listed(std::string_view rule) {
  const std::string wanted = publicSuffixKey(rule);
  std::string key;
  for (std::size_t begin = 0; begin < kRules.size();) {
    const auto shared = static_cast<std::size_t>(kRules[begin] - kSharedBytesBase);
    const std::size_t end = kRules.find('\n', begin);
    key.resize(shared);
    key.append(kRules.substr(begin + 1, end - begin - 1));
    if (key == wanted) return true;
    if (key > wanted) return false;
    begin = end + 1;
  }
  return false;
}

}  // namespace

// The list's algorithm, for one name: an exception rule makes it a registrable domain, a rule
// naming it or a wildcard over its parent makes it a public suffix, and a name of one label that
// no rule names is one by the default rule "*". A wildcard under the name makes it one too, as
// libpsl (the Linux devices' list) has it: "nom.br" holds nothing but others' registrations.
bool isPublicSuffix(std::string_view domain) {
  if (domain.empty()) return false;
  const std::string name(domain);
  if (listed("!" + name)) return false;
  if (listed(name) || listed("*." + name)) return true;
  const auto dot = name.find('.');
  if (dot == std::string::npos) return true;
  return listed("*" + name.substr(dot));
}

}  // namespace platform::web
