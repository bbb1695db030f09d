/*
 * Keeps a mutex-guarded list of observers and calls those whose name matches a posted
 * notification, on the posting thread.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter::Token NotificationCenter::addObserver(std::string_view name,
                                                          Observer observer) {
  std::lock_guard lock(mutex_);
  const Token token = nextToken_++;
  // An empty observer is not stored but still uses up a token, so removing by that token finds
  // nothing.
  if (observer) {
    entries_.push_back({token, std::string(name), std::make_shared<Observer>(std::move(observer))});
  }
  return token;
}

void NotificationCenter::removeObserver(Token token) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const Notification& notification) {
  // Deliver from a snapshot, without the lock, so observers may change the registrations.
  std::vector<Entry> snapshot;
  {
    std::lock_guard lock(mutex_);
    // The copied entries share their observers, so one removed during delivery stays alive and is
    // still called in this round.
    snapshot = entries_;
  }
  for (const Entry& entry : snapshot) {
    if (entry.name.empty() || entry.name == notification.name) (*entry.observer)(notification);
  }
}

void NotificationCenter::removeAll() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace platform
