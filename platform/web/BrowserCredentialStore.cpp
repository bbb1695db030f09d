#include "platform/web/BrowserCredentialStore.h"

#include <string>
#include <utility>

#include "platform/CredentialDomains.h"
#include "platform/Environment.h"
#include "platform/web/PageFunctions.h"

namespace platform::web {
namespace {

std::int32_t lengthOf(const std::u16string& text) {
  return static_cast<std::int32_t>(text.size());
}

// A page has no public-suffix list, but its browser applies one to cookies: it refuses a cookie
// whose domain is a public suffix. So the page is asked whether it can set one for `domain`.
std::optional<std::string> domainRefusal(const std::u16string& domain) {
  const std::string name = listedDomainName(domain);
  if (auto refused = credentialNameRefusal(name)) return refused;
  switch (static_cast<CookieSuffixAnswer>(nkb_web_cookie_suffix_answer(name.c_str()))) {
    case CookieSuffixAnswer::NotASuffix:
      return std::nullopt;
    case CookieSuffixAnswer::PublicSuffix:
      return publicSuffixRefusal(name);
    case CookieSuffixAnswer::NoCookies:
      break;
  }
  // Saving without knowing could offer the credentials to every site under a public suffix.
  return "the browser keeps no cookies for this page (they are blocked, or it is a sandboxed "
         "frame), so it cannot tell whether \"" +
         name + "\" is a public suffix";
}

}  // namespace

void BrowserCredentialStore::addSharedWebCredential(const std::u16string& domain,
                                                    const std::u16string& account,
                                                    const std::u16string& password,
                                                    Completion completion) {
  // A public suffix is refused before the page is asked to store; the answer comes later all the
  // same.
  if (auto refused = domainRefusal(domain)) {
    Environment::current().mainQueue().dispatchAfter(
        0, [completion = std::move(completion), refused = std::move(refused)] {
          if (completion) completion(refused);
        });
    return;
  }
  const std::int32_t request = nextRequest_++;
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
