#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Runtime.h"

namespace platform {

// A hardware-keyboard facility that answers what its device last set: the run-time class that
// the toolkit names (HardwareKeyboardMonitor.h), for a device that decides for itself whether a
// hardware keyboard is there (a page from the keys it sees, a Wayland seat from its keyboard).
// Any thread may ask; the device sets it on its main thread.
class SettableHardwareKeyboard final : public RuntimeClass {
 public:
  SettableHardwareKeyboard();

  void setAttached(bool attached) { attached_->store(attached); }
  bool attached() const { return attached_->load(); }

  std::string name() const override;
  bool respondsToSelector(std::string_view selector) const override;
  std::shared_ptr<RuntimeObject> performObjectSelector(std::string_view selector) override;

 private:
  std::shared_ptr<std::atomic<bool>> attached_;
  std::shared_ptr<RuntimeObject> sharedInstance_;
};

}  // namespace platform
