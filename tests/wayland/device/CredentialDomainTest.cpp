// Which domains a program may save credentials for: its own and the domains it lies under.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wayland/CredentialDomain.h"

namespace {

TEST(CredentialDomainTest, TheAppsDomainAndItsParentsOnly) {
  struct Case {
    std::string domain, appDomain;
    bool covers;
  };
  const std::vector<Case> cases = {
      {"example.com", "example.com", true},
      {"example.com", "login.example.com", true},
      {"Example.COM.", "login.example.com", true},
      {" example.com ", "example.com", true},
      {"login.example.com", "example.com", false},
      {"ample.com", "example.com", false},
      {"other.org", "example.com", false},
      {"com", "example.com", true},
      {"0.0.1", "127.0.0.1", false},
      {"127.0.0.1", "127.0.0.1", true},
      {"example.com", "", false},
      {"", "example.com", false},
      {".", "example.com", false},
  };
  for (const Case& c : cases) {
    // Argument order matters: "example.com" covers "login.example.com", but the reverse is false.
    EXPECT_EQ(platform::wayland::domainCovers(c.domain, c.appDomain), c.covers)
        << '"' << c.domain << "\" for \"" << c.appDomain << '"';
  }
}

}  // namespace
