/*
 * Decides whether one domain equals another or is a parent of it, by comparing normalised names
 * from the right at a label boundary.
 */
#include "platform/wayland/CredentialDomain.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::wayland {
namespace {

// Spaces go before the dot, so " Example.COM. " becomes "example.com". Only one trailing dot is
// removed.
std::string normalised(std::string_view name) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!name.empty() && isSpace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
  while (!name.empty() && isSpace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool isAddress(const std::string& host) {
  if (host.find(':') != std::string::npos) return true;  // IPv6
  int dots = 0;
  for (const char c : host) {
    if (c == '.') {
      ++dots;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace

bool domainCovers(std::string_view domain, std::string_view appDomain) {
  const std::string wanted = normalised(domain);
  const std::string own = normalised(appDomain);
  if (wanted.empty() || own.empty()) return false;
  if (own == wanted) return true;
  // The size test keeps the subtractions from wrapping. For "example.com", "login.example.com" has
  // a dot at index 5 and passes; "badexample.com" has a "d" before the suffix and fails.
  return !isAddress(own) && own.size() > wanted.size() + 1 &&
         own.compare(own.size() - wanted.size(), wanted.size(), wanted) == 0 &&
         own[own.size() - wanted.size() - 1] == '.';
}

}  // namespace platform::wayland
