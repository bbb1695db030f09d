#include "platform/web/BrowserCredentialStore.h"

#include <utility>

#include "platform/web/PageFunctions.h"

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
  const std::int32_t request = nextRequest_++;
  pending_.emplace(request, std::move(completion));
  nkb_web_store_credential(request, domain.data(), lengthOf(domain), account.data(),
                           lengthOf(account), password.data(), lengthOf(password));
}

void BrowserCredentialStore::requestEnded(std::int32_t request, std::optional<std::string> error) {
  const auto found = pending_.find(request);
  if (found == pending_.end()) return;
  Completion completion = std::move(found->second);
  pending_.erase(found);
  if (completion) completion(std::move(error));
}

}  // namespace platform::web
