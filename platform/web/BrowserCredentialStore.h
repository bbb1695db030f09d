#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/CredentialStore.h"

namespace platform::web {

// The browser's password store (the Credential Management API, or the login form where that is
// missing), asked through the page. A public suffix is refused here, as the browser's cookie rules
// tell it (the page's js/CookieSuffixProbe.js); the page refuses a domain that is neither its host
// nor a parent domain of it. Each request's completion runs when the page answers, on the main
// thread. Main thread only.
class BrowserCredentialStore final : public CredentialStore {
 public:
  void addSharedWebCredential(const std::u16string& domain, const std::u16string& account,
                              const std::u16string& password, Completion completion) override;

  // The page's answer to `request`: an error text, or none when the browser stored it.
  void requestEnded(std::int32_t request, std::optional<std::string> error);

 private:
  std::map<std::int32_t, Completion> pending_;
  std::int32_t nextRequest_ = 1;
};

}  // namespace platform::web
