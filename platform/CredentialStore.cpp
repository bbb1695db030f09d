/*
 * Fails each save request with the fixed error before the call returns, and skips an empty
 * completion, since calling one would throw.
 */
#include "platform/CredentialStore.h"

namespace platform {

void UnavailableCredentialStore::addSharedWebCredential(const std::u16string&,
                                                        const std::u16string&,
                                                        const std::u16string&,
                                                        Completion completion) {
  if (completion) completion(std::string(kError));
}

}  // namespace platform
