/*
 * Hands the login held by the hidden autofill views to the platform's credential store. The checks
 * run at once and stop at the first missing piece with a log line. Past them, copies of the
 * domain, account and password wait 0.1 s in a shared request. A delayed main-thread task passes
 * them on and overwrites the password copy; the store's answer is only logged, so the caller gets
 * no result.
 */
#include "keyboard/bridge/CredentialSaving.h"

#include <memory>
#include <tuple>

#include "keyboard/util/NKBUtil.h"
#include "nkb/nkb.h"
#include "platform/Environment.h"

namespace nkb {
namespace {

constexpr std::int64_t kUsername = NKB_AUTOFILL_USERNAME;
constexpr std::int64_t kPassword = NKB_AUTOFILL_PASSWORD;
constexpr std::int64_t kNewPassword = NKB_AUTOFILL_NEW_PASSWORD;
constexpr float kSaveDelaySeconds = 0.1f;

void log(const std::string& line) {
  platform::Environment::current().log().write(line);
}

bool isFilled(const std::shared_ptr<NKBSingleLineView>& view) {
  return view && !view->getText().empty();
}

// Overwrites a secret before its memory goes back to the allocator.
void wipe(std::u16string& secret) {
  // Writes through a volatile pointer count as observable, so the compiler cannot drop them as
  // dead stores ahead of clear().
  volatile char16_t* data = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) data[i] = u'\0';
  secret.clear();
}

}  // namespace

void saveCredentials(HiddenViews& views, const std::optional<std::u16string>& domain) {
  if (!domain || domain->empty()) {
    log("Domain not given, credentials not saved");
    return;
  }
  const auto usernameView = views.viewForAutofill(kUsername);
  auto passwordView = views.viewForAutofill(kPassword);
  if (!isFilled(usernameView)) {
    log("Username not filled in");
    return;
  }
  // The new password counts only when the password is empty: with "a" and "b" filled in, "a" is
  // saved.
  if (!isFilled(passwordView)) {
    log("Password not filled in, checking new password instead");
    passwordView = views.viewForAutofill(kNewPassword);
    if (!isFilled(passwordView)) {
      log("New password not filled in");
      return;
    }
  }

  // Copies taken now: the views may change before the platform is asked.
  auto request = std::make_shared<std::tuple<std::u16string, std::u16string, std::u16string>>(
      *domain, usernameView->getText(), passwordView->getText());
  // Copies of the closure share one tuple, and the pointer lets this non-mutable lambda still
  // change the password.
  NKBUtil::runOnMainThread(
      [request] {
        auto& [savedDomain, account, password] = *request;
        platform::Environment::current().credentialStore()->addSharedWebCredential(
            savedDomain, account, password, [](std::optional<std::string> error) {
              if (error) {
                log("Save credentials failed with error: " + *error);
              } else {
                log("Saved credentials successfully");
              }
            });
        // The store has taken what it keeps; no copy of the password outlives the request.
        wipe(password);
      },
      kSaveDelaySeconds);
}

}  // namespace nkb
