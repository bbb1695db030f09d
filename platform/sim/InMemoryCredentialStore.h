#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/CredentialStore.h"

namespace platform::sim {

// The simulated device's shared web credentials, kept in memory for the life of the device. One
// credential per domain and account: saving again replaces the password. The completion runs on
// the main queue at its next turn, as the platform calls back later, never inside the request.
// A public suffix ("co.uk") is no domain to save for (platform/CredentialDomains.h).
//
// A password lives only in its stored credential: it is never logged, never copied elsewhere and
// never handed back; tests ask `holds` instead. Any thread may call.
class InMemoryCredentialStore final : public CredentialStore {
 public:
  void addSharedWebCredential(const std::u16string& domain, const std::u16string& account,
                              const std::u16string& password, Completion completion) override;

  // From now on every request fails with `message` and stores nothing; none restores success.
  void failWith(std::optional<std::string> message);

  // Whether exactly this credential is stored.
  bool holds(const std::u16string& domain, const std::u16string& account,
             const std::u16string& password) const;
  std::size_t count() const;

 private:
  struct Credential {
    std::u16string domain;
    std::u16string account;
    std::u16string password;
  };

  // The reason to refuse a request, or none to store it.
  std::optional<std::string> refusal(const std::u16string& domain, const std::u16string& account,
                                     const std::u16string& password) const;
  void store(const std::u16string& domain, const std::u16string& account,
             const std::u16string& password);

  mutable std::mutex mutex_;
  std::optional<std::string> failure_;
  std::vector<Credential> credentials_;
};

}  // namespace platform::sim
