// One hidden single-line view per autofill type, marked with its content type so that the
// platform's autofill offers matching suggestions; and saving a user name and password.
#include <string>

#include "keyboard/bridge/KeyboardTraits.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/util/NKBUtil.h"
#include "platform/Environment.h"

namespace {

constexpr std::int64_t kUsername = 1;
constexpr std::int64_t kPassword = 2;
constexpr std::int64_t kNewPassword = 3;
constexpr float kSaveDelaySeconds = 0.1f;

void log(const std::string& line) {
  platform::Environment::current().log().write(line);
}

bool isFilled(const std::shared_ptr<NKBSingleLineView>& view) {
  return view && !view->getText().empty();
}

// Overwrites a secret before its memory goes back to the allocator.
void wipe(std::u16string& secret) {
  volatile char16_t* data = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) data[i] = u'\0';
  secret.clear();
}

}  // namespace

std::shared_ptr<NKBSingleLineView> NKBNativeKeyboard::getViewForAutofill(
    std::int64_t autofillType) {
  if (auto found = autofillViews_.find(autofillType); found != autofillViews_.end()) {
    return found->second;
  }
  const bool passwordLike = autofillType == kPassword || autofillType == kNewPassword;
  if (passwordLike) {
    // The companion stands in the window beside the password view; the bridge lets go of it.
    auto companion = addHiddenView<NKBSingleLineView>();
    becomeDelegateOf(*companion);
    companion->setAutofillType(autofillType);
  }

  auto view = addHiddenView<NKBSingleLineView>();
  becomeDelegateOf(*view);
  view->setAutofillType(autofillType);
  if (const auto contentType = nkb::textContentTypeForAutofillType(autofillType)) {
    view->setTextContentType(std::string(*contentType));
  } else {
    log("Unknown type: " + std::to_string(autofillType));
  }
  view->setSecureTextEntry(passwordLike);
  autofillViews_.emplace(autofillType, view);
  return view;
}

std::int64_t NKBNativeKeyboard::getAutofillTypeForHashCode(std::uint64_t hashCode) const {
  for (const auto& [type, view] : autofillViews_) {
    if (view->getHashCode() == hashCode) return view->getAutofillType();
  }
  return 0;
}

void NKBNativeKeyboard::saveCredentials(const std::optional<std::u16string>& domain) {
  if (!domain || domain->empty()) {
    log("Domain not given, credentials not saved");
    return;
  }
  const auto usernameView = getViewForAutofill(kUsername);
  auto passwordView = getViewForAutofill(kPassword);
  if (!isFilled(usernameView)) {
    log("Username not filled in");
    return;
  }
  if (!isFilled(passwordView)) {
    log("Password not filled in, checking new password instead");
    passwordView = getViewForAutofill(kNewPassword);
    if (!isFilled(passwordView)) {
      log("New password not filled in");
      return;
    }
  }

  // Copies taken now: the views may change before the platform is asked.
  auto request = std::make_shared<std::tuple<std::u16string, std::u16string, std::u16string>>(
      *domain, usernameView->getText(), passwordView->getText());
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
