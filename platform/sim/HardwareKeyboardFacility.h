#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/HardwareKeyboardMonitor.h"
#include "platform/Runtime.h"

namespace platform::sim {

class SoftKeyboard;

using platform::kHardwareKeyboardAttachedSelector;
using platform::kHardwareKeyboardClassName;
using platform::kSharedInstanceSelector;

// Ways in which the facility can let its caller down, for tests of the caller's guard.
enum class HardwareKeyboardFailure {
  None,                    // works
  ClassAbsent,             // no class under the name
  NoSharedInstanceMethod,  // the class lacks "sharedInstance"
  NullSharedInstance,      // "sharedInstance" answers null
  WrongClass,              // "sharedInstance" answers an object of another class
  MissingMethod,           // the shared instance lacks the boolean method
  MethodThrows,            // the boolean method raises an exception
};

// The facility's class object. Its one shared instance answers from the soft keyboard's
// hardware-keyboard state, and says false once the keyboard is gone. Any thread may ask.
class HardwareKeyboardFacility final : public RuntimeClass {
 public:
  explicit HardwareKeyboardFacility(std::weak_ptr<const SoftKeyboard> keyboard);

  std::string name() const override { return std::string(kHardwareKeyboardClassName); }
  bool respondsToSelector(std::string_view selector) const override;
  std::shared_ptr<RuntimeObject> performObjectSelector(std::string_view selector) override;

  HardwareKeyboardFailure failure() const;
  void setFailure(HardwareKeyboardFailure failure);

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<RuntimeObject> sharedInstance_;
};

// Registers `facility` in the current Environment's runtime, or takes it out when its failure is
// ClassAbsent.
void installHardwareKeyboardFacility(const std::shared_ptr<HardwareKeyboardFacility>& facility);

}  // namespace platform::sim
