#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Runtime.h"

namespace platform::web {

// The hardware-keyboard facility of the browser: the run-time class that the toolkit names
// (HardwareKeyboardMonitor.h), answering from what the page last reported. The page's rule:
// key presses with physical key codes that reach a focused input while no soft keyboard has
// shown mean a hardware keyboard; a soft keyboard coming up means none. Any thread may ask.
class BrowserHardwareKeyboard final : public RuntimeClass {
 public:
  BrowserHardwareKeyboard();

  void setAttached(bool attached) { attached_->store(attached); }
  bool attached() const { return attached_->load(); }

  std::string name() const override;
  bool respondsToSelector(std::string_view selector) const override;
  std::shared_ptr<RuntimeObject> performObjectSelector(std::string_view selector) override;

 private:
  std::shared_ptr<std::atomic<bool>> attached_;
  std::shared_ptr<RuntimeObject> sharedInstance_;
};

}  // namespace platform::web
