/*
 * Posts keyboard notifications to a local center and checks which observers run and in what order.
 * The observers are lambdas that write into the test's own variables, so the list of strings is
 * the order of delivery. The second test covers removal, by token from inside a callback and for
 * all observers at once.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::KeyboardNotification;
using platform::Notification;

Notification keyboard(std::string_view name, platform::Rect end) {
  Notification n;
  n.name = std::string(name);
  n.keyboardFrameEnd = end;
  return n;
}

TEST(NotificationCenterTest, DeliversByNameInRegistrationOrderWithTheEndFrame) {
  platform::NotificationCenter center;
  std::vector<std::string> seen;
  center.addObserver(KeyboardNotification::DidShow, [&](const Notification& n) {
    seen.push_back("first " + n.name + " " + std::to_string(int(n.keyboardFrameEnd.height)));
  });
  // WillHide is not posted here, so a "hide" line would show that names are not told apart.
  center.addObserver(KeyboardNotification::WillHide,
                     [&](const Notification& n) { seen.push_back("hide " + n.name); });
  center.addObserver("", [&](const Notification& n) { seen.push_back("all " + n.name); });
  center.addObserver(KeyboardNotification::DidShow,
                     [&](const Notification&) { seen.push_back("second"); });

  center.post(keyboard(KeyboardNotification::DidShow, {0, 553, 390, 291}));
  center.post(keyboard(KeyboardNotification::DidChangeFrame, {}));
  // "all" stands between "first" and "second": that observer takes its turn by registration like
  // the others.
  EXPECT_EQ(seen, (std::vector<std::string>{"first KeyboardDidShow 291", "all KeyboardDidShow",
                                            "second", "all KeyboardDidChangeFrame"}));
}

TEST(NotificationCenterTest, ObserversMayUnregisterWhileBeingCalled) {
  platform::NotificationCenter center;
  int calls = 0;
  // Declared before the lambda, which captures it by reference and so reads the value that
  // addObserver() returns later.
  platform::NotificationCenter::Token token = 0;
  token = center.addObserver(KeyboardNotification::WillShow, [&](const Notification&) {
    ++calls;
    center.removeObserver(token);
  });
  center.post(keyboard(KeyboardNotification::WillShow, {}));
  // The observer removed itself during the first post, so the count stays at 1.
  center.post(keyboard(KeyboardNotification::WillShow, {}));
  EXPECT_EQ(calls, 1);

  center.addObserver(KeyboardNotification::WillShow, [&](const Notification&) { ++calls; });
  center.removeAll();
  center.post(keyboard(KeyboardNotification::WillShow, {}));
  EXPECT_EQ(calls, 1);
}

}  // namespace
