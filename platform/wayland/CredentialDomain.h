#pragma once

#include <string_view>

namespace platform::wayland {

// Whether a program that stands for `appDomain` may save credentials for `domain`: the same
// rule as a browser page and its host. `domain` is the app's domain or a parent domain of it
// ("example.com" covers "login.example.com"); both compared without case and without a
// trailing dot. An IP address has no parent domains, and an empty name covers nothing.
bool domainCovers(std::string_view domain, std::string_view appDomain);

}  // namespace platform::wayland
