#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Runtime.h"

namespace platform::wayland {

// The hardware-keyboard facility of a Wayland seat: the run-time class that the toolkit names
// (HardwareKeyboardMonitor.h), answering from what the seat's keyboard last showed (SeatKeyboard
// decides). Any thread may ask.
class SeatHardwareKeyboard final : public RuntimeClass {
 public:
  SeatHardwareKeyboard();

  void setAttached(bool attached) { attached_->store(attached); }
  bool attached() const { return attached_->load(); }

  std::string name() const override;
  bool respondsToSelector(std::string_view selector) const override;
  std::shared_ptr<RuntimeObject> performObjectSelector(std::string_view selector) override;

 private:
  std::shared_ptr<std::atomic<bool>> attached_;
  std::shared_ptr<RuntimeObject> sharedInstance_;
};

}  // namespace platform::wayland
