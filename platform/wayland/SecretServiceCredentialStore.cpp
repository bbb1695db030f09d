/*
 * Saves a web credential in three stages: the main thread converts the texts and checks them, a
 * worker makes the blocking libsecret call, and the answer returns through the main queue. A
 * refused request takes the same way back without starting a worker. The futures kept in requests_
 * tie the workers to the store's lifetime.
 */
#include "platform/wayland/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/CredentialDomains.h"
#include "platform/Environment.h"
#include "platform/psl/PublicSuffixes.h"
#include "platform/wayland/CredentialDomain.h"
#include "platform/wayland/Utf8Text.h"

namespace platform::wayland {
namespace {

const SecretSchema* credentialSchema() {
  // Static, so the pointer handed to libsecret stays valid; the entry with a null name ends the
  // attribute list.
  static const SecretSchema schema = {"org.nkb.SharedWebCredential",
                                      SECRET_SCHEMA_NONE,
                                      {{"domain", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// Overwrites a secret before its memory goes back to the allocator.
void wipe(std::string& secret) {
  // Writing through volatile keeps the compiler from dropping the stores as dead ones.
  volatile char* data = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) data[i] = '\0';
  secret.clear();
}

// The destructor also suppresses the implicit move, so passing a request on copies it, and each
// copy wipes its own password.
struct Request {
  std::string domain;
  std::string account;
  std::string password;
  ~Request() { wipe(password); }
};

// Runs on the worker: the service's answer, as an error text or none.
std::optional<std::string> store(const Request& request) {
  const std::string label = "Password for " + request.account + " on " + request.domain;
  GError* error = nullptr;
  // The attributes are name and value pairs ended by a null; the null before the error pointer
  // means that the call cannot be cancelled.
  const gboolean stored = secret_password_store_sync(
      credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), request.password.c_str(),
      nullptr, &error, "domain", request.domain.c_str(), "account", request.account.c_str(),
      nullptr);
  if (stored) return std::nullopt;
  std::string message = "the Secret Service refused the credential";
  if (error) {
    message += std::string(": ") + error->message;
    // The caller owns the error and has to free it once its message is copied.
    g_error_free(error);
  }
  return message;
}

}  // namespace

SecretServiceCredentialStore::~SecretServiceCredentialStore() = default;

void SecretServiceCredentialStore::addSharedWebCredential(const std::u16string& domain,
                                                          const std::u16string& account,
                                                          const std::u16string& password,
                                                          Completion completion) {
  auto request =
      std::make_shared<Request>(Request{toUtf8(domain), toUtf8(account), toUtf8(password)});
  // Looked up here, on the calling thread, so that the worker uses this queue and does not ask for
  // the current environment itself.
  MainQueue& mainQueue = Environment::current().mainQueue();
  auto answer = [&mainQueue, completion = std::move(completion)](std::optional<std::string> error) {
    // Even an immediate refusal is queued, so callers get their answer the same way in each case;
    // an empty completion is skipped.
    if (completion) mainQueue.dispatchAfter(0, [completion, error] { completion(error); });
  };
  if (auto refused = credentialDomainRefusal(domain, &psl::isPublicSuffix)) {
    answer(std::move(*refused));
    return;
  }
  if (!domainCovers(request->domain, appDomain_)) {
    answer("the domain \"" + request->domain + "\" is neither this program's domain \"" +
           appDomain_ + "\" nor a parent domain of it");
    return;
  }
  if (request->account.empty() || request->password.empty()) {
    answer("the account or the password is empty");
    return;
  }
  // Destroying a future from std::async waits for its task, so only finished ones are removed;
  // erasing a running one would block the main thread.
  std::erase_if(requests_, [](const std::future<void>& done) {
    return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // The future must be kept: a discarded one would wait right here for the service.
  requests_.push_back(std::async(
      std::launch::async, [request = std::move(request), answer = std::move(answer)]() mutable {
        std::optional<std::string> error = store(*request);
        request.reset();  // the password is wiped before the answer goes out
        answer(std::move(error));
      }));
}

}  // namespace platform::wayland
