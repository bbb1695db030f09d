#pragma once

#include <memory>

#include "platform/Window.h"

namespace platform {

// The running application. Its key window, the one that receives keyboard input, may be absent
// (before the first window is shown).
class Application {
 public:
  std::shared_ptr<Window> keyWindow() const { return keyWindow_; }
  void setKeyWindow(std::shared_ptr<Window> window) { keyWindow_ = std::move(window); }

 private:
  std::shared_ptr<Window> keyWindow_;
};

}  // namespace platform
