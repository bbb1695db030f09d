#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The user's shared web credentials. An implementation never logs or keeps a password in the
// clear outside its secure storage.
class CredentialStore {
 public:
  // Receives an error message, or none on success.
  using Completion = std::function<void(std::optional<std::string> error)>;

  virtual ~CredentialStore() = default;
  virtual void addSharedWebCredential(const std::u16string& domain, const std::u16string& account,
                                      const std::u16string& password, Completion completion) = 0;
};

// A platform without a credential store: every request fails, at once, with a clear message.
class UnavailableCredentialStore final : public CredentialStore {
 public:
  static constexpr const char* kError = "shared web credentials are not available on this device";
  void addSharedWebCredential(const std::u16string& domain, const std::u16string& account,
                              const std::u16string& password, Completion completion) override;
};

}  // namespace platform
