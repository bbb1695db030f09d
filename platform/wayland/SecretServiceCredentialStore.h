#pragma once

#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CredentialStore.h"

namespace platform::wayland {

// The desktop's password store, the Secret Service (GNOME Keyring, KWallet...), through libsecret.
// A credential is a secret of the schema "org.nkb.SharedWebCredential" with the attributes
// "domain" and "account", in the default collection; saving again replaces the password.
//
// Only the app's own domain or a parent domain of it may be saved (CredentialDomain.h); others
// are refused without asking the service. The service is asked on a worker thread, since its
// D-Bus calls block; the completion runs on the main queue. Error texts never carry the password,
// and no copy of it outlives the request. Main thread only.
class SecretServiceCredentialStore final : public CredentialStore {
 public:
  ~SecretServiceCredentialStore() override;  // waits for the requests under way

  void setAppDomain(std::string domain) { appDomain_ = std::move(domain); }
  const std::string& appDomain() const { return appDomain_; }

  void addSharedWebCredential(const std::u16string& domain, const std::u16string& account,
                              const std::u16string& password, Completion completion) override;

 private:
  std::string appDomain_;
  std::vector<std::future<void>> requests_;
};

}  // namespace platform::wayland
