#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mutex.h"
#include "platform/Geometry.h"

namespace platform {

// The keyboard's notifications.
struct KeyboardNotification {
  static constexpr std::string_view WillShow = "KeyboardWillShow";
  static constexpr std::string_view DidShow = "KeyboardDidShow";
  static constexpr std::string_view WillHide = "KeyboardWillHide";
  static constexpr std::string_view DidHide = "KeyboardDidHide";
  static constexpr std::string_view DidChangeFrame = "KeyboardDidChangeFrame";
};

// One posted notification. Keyboard notifications carry the keyboard's frames in screen
// coordinates; a frame that a poster leaves out reads as the zero rectangle.
struct Notification {
  std::string name;
  const void* sender = nullptr;
  Rect keyboardFrameBegin;
  Rect keyboardFrameEnd;
  double animationDuration = 0;
};

// Delivers notifications by name to the observers registered for it, synchronously, in the
// order the observers were added. Observers may add or remove observers while being called.
class NotificationCenter {
 public:
  using Observer = std::function<void(const Notification&)>;
  using Token = std::uint64_t;

  // Observes notifications named `name` from any sender; an empty name observes all.
  Token addObserver(std::string_view name, Observer observer);
  void removeObserver(Token token);
  void post(const Notification& notification);
  // Drops every observer.
  void removeAll();

 private:
  struct Entry {
    Token token;
    std::string name;
    std::shared_ptr<Observer> observer;
  };
  nkb::Mutex mutex_;
  std::vector<Entry> entries_;
  Token nextToken_ = 1;
};

}  // namespace platform
