/*
 * Observes the current Environment's notification center and appends an entry for each keyboard
 * notification, in order of arrival, dropping those with other names. The observer captures
 * `this`, so the object must stay in place and the destructor removes the observer before the
 * entries go. Constructor and destructor each look up the current Environment, and the token
 * belongs to the center that issued it.
 */
#include "platform/sim/KeyboardNotificationRecorder.h"

#include "platform/Environment.h"

namespace platform::sim {
namespace {

bool isKeyboardNotification(const std::string& name) {
  return name == KeyboardNotification::WillShow || name == KeyboardNotification::DidShow ||
         name == KeyboardNotification::WillHide || name == KeyboardNotification::DidHide ||
         name == KeyboardNotification::DidChangeFrame;
}

}  // namespace

KeyboardNotificationRecorder::KeyboardNotificationRecorder() {
  token_ = Environment::current().notificationCenter().addObserver(
      "", [this](const Notification& notification) {
        if (!isKeyboardNotification(notification.name)) return;
        entries_.push_back(
            {notification.name, notification.keyboardFrameEnd, Environment::current().uptime()});
      });
}

KeyboardNotificationRecorder::~KeyboardNotificationRecorder() {
  Environment::current().notificationCenter().removeObserver(token_);
}

std::vector<std::string> KeyboardNotificationRecorder::names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

}  // namespace platform::sim
