/*
 * Keeps credentials in a vector and reports the outcome of each save through the main queue. A
 * request is checked and, unless refused, stored under one lock; the error text, or none, then
 * travels to the completion. The public methods take the mutex, while `refusal` and `store` rely
 * on their caller holding it, because std::mutex cannot be locked twice by one thread.
 */
#include "platform/sim/InMemoryCredentialStore.h"

#include <algorithm>
#include <utility>

#include "platform/CredentialDomains.h"
#include "platform/Environment.h"
#include "platform/psl/PublicSuffixes.h"

namespace platform::sim {

void InMemoryCredentialStore::addSharedWebCredential(const std::u16string& domain,
                                                     const std::u16string& account,
                                                     const std::u16string& password,
                                                     Completion completion) {
  std::optional<std::string> error;
  {
    // One lock spans the check and the store, so failWith cannot take effect between them. It is
    // released before the main queue is involved.
    std::lock_guard lock(mutex_);
    error = refusal(domain, account, password);
    if (!error) store(domain, account, password);
  }
  // Without a completion the request has still been stored or refused by now.
  if (!completion) return;
  Environment::current().mainQueue().dispatchAfter(
      0, [completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void InMemoryCredentialStore::failWith(std::optional<std::string> message) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(message);
}

bool InMemoryCredentialStore::holds(const std::u16string& domain, const std::u16string& account,
                                    const std::u16string& password) const {
  std::lock_guard lock(mutex_);
  return std::any_of(credentials_.begin(), credentials_.end(), [&](const Credential& c) {
    return c.domain == domain && c.account == account && c.password == password;
  });
}

std::size_t InMemoryCredentialStore::count() const {
  std::lock_guard lock(mutex_);
  return credentials_.size();
}

std::optional<std::string> InMemoryCredentialStore::refusal(const std::u16string& domain,
                                                            const std::u16string& account,
                                                            const std::u16string& password) const {
  // A failure set through failWith comes before the other checks, so its message is given even for
  // an empty account.
  if (failure_) return failure_;
  if (auto refused = credentialDomainRefusal(domain, &psl::isPublicSuffix)) return refused;
  if (account.empty()) return "the account is empty";
  if (password.empty()) return "the password is empty";
  return std::nullopt;
}

void InMemoryCredentialStore::store(const std::u16string& domain, const std::u16string& account,
                                    const std::u16string& password) {
  auto same = std::find_if(credentials_.begin(), credentials_.end(), [&](const Credential& c) {
    return c.domain == domain && c.account == account;
  });
  // Saving the same domain and account twice leaves one entry, with the second password; both are
  // compared exactly, including case.
  if (same != credentials_.end()) {
    same->password = password;
  } else {
    credentials_.push_back({domain, account, password});
  }
}

}  // namespace platform::sim
