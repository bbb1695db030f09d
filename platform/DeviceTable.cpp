/*
 * Resets the current Environment onto the table's clock, then moves the table's entries into it.
 * The reset must come first, because it would wipe whatever was set before it.
 */
#include "platform/DeviceTable.h"

#include <utility>

#include "platform/Environment.h"

namespace platform {

void installDevice(DeviceTable table) {
  Environment& environment = Environment::current();
  environment.reset(std::move(table.clock));
  environment.screen() = table.screen;
  environment.device().userInterfaceIdiom = table.userInterfaceIdiom;
  environment.application().setKeyWindow(std::move(table.keyWindow));
  environment.setKeyboardHost(std::move(table.keyboardHost));
  if (table.dueTimeObserver) {
    environment.mainQueue().setDueTimeObserver(std::move(table.dueTimeObserver));
  }
  // A null credential store, text boundaries or JSON reader needs no test here, since those
  // setters put the default in its place.
  environment.setCredentialStore(std::move(table.credentialStore));
  if (table.hardwareKeyboardFacility) {
    environment.runtime().registerClass(std::move(table.hardwareKeyboardFacility));
  }
  environment.setEmojiCoverageProvider(std::move(table.emojiCoverage));
  environment.setScreenReader(std::move(table.screenReader));
  environment.setTextBoundaries(std::move(table.textBoundaries));
  environment.setJsonReader(std::move(table.jsonReader));
}

}  // namespace platform
