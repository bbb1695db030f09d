#pragma once

#include <optional>
#include <string>

#include "keyboard/bridge/HiddenViews.h"

namespace nkb {

// Saves the user name and password that the autofill views hold (the new password when the
// password is empty) for `domain` in the shared credential store, 0.1 s later on the main thread.
// What is missing is logged instead; a secret never is. Main thread.
void saveCredentials(HiddenViews& views, const std::optional<std::u16string>& domain);

}  // namespace nkb
