/*
 * Hands each credential to the page under a request number and keeps its completion in `pending_`
 * until `requestEnded` brings the answer for that number. A refused domain takes no number and is
 * answered through the main queue instead.
 */
#include "platform/web/BrowserCredentialStore.h"

#include <utility>

#include "platform/CredentialDomains.h"
#include "platform/Environment.h"
#include "platform/web/PageFunctions.h"
#include "platform/web/PublicSuffixes.h"

namespace platform::web {
namespace {

std::int32_t lengthOf(const std::u16string& text) {
  return static_cast<std::int32_t>(text.size());
}

}  // namespace

void BrowserCredentialStore::addSharedWebCredential(const std::u16string& domain,
                                                    const std::u16string& account,
                                                    const std::u16string& password,
                                                    Completion completion) {
  // A public suffix is refused before the page is asked; the answer comes later all the same.
  if (auto refused = credentialDomainRefusal(domain, &isPublicSuffix)) {
    Environment::current().mainQueue().dispatchAfter(
        0, [completion = std::move(completion), refused = std::move(refused)] {
          if (completion) completion(refused);
        });
    return;
  }
  const std::int32_t request = nextRequest_++;
  // Stored before the page is called, so an answer that arrives during the call still finds its
  // completion.
  pending_.emplace(request, std::move(completion));
  nkb_web_store_credential(request, domain.data(), lengthOf(domain), account.data(),
                           lengthOf(account), password.data(), lengthOf(password));
}

void BrowserCredentialStore::requestEnded(std::int32_t request, std::optional<std::string> error) {
  const auto found = pending_.find(request);
  // An unknown number, or one already answered, is ignored, so a completion runs at most once.
  if (found == pending_.end()) return;
  Completion completion = std::move(found->second);
  // Erased before the completion runs, which may then add new requests without disturbing this
  // entry.
  pending_.erase(found);
  if (completion) completion(std::move(error));
}

}  // namespace platform::web
