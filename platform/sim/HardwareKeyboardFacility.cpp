/*
 * Simulates a runtime class whose shared instance reports whether a hardware keyboard is attached,
 * and lets each step of that lookup fail on demand. The class object and the instance share one
 * State, so a failure set on the class also shows in an instance already handed out. A caller gets
 * the instance through performObjectSelector and the answer through performBoolSelector.
 * ClassAbsent alone acts through registration, in installHardwareKeyboardFacility.
 */
#include "platform/sim/HardwareKeyboardFacility.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/Environment.h"
#include "platform/sim/SoftKeyboard.h"

namespace platform::sim {

// What the class object and its shared instance both read; the instance may outlive the class.
struct HardwareKeyboardFacility::State {
  // Weak, so that the facility does not keep the keyboard alive.
  std::weak_ptr<const SoftKeyboard> keyboard;
  // Atomic, so that one thread may set the failure while another asks.
  std::atomic<HardwareKeyboardFailure> failure{HardwareKeyboardFailure::None};
};

namespace {

class Monitor final : public RuntimeObject {
 public:
  explicit Monitor(std::shared_ptr<const HardwareKeyboardFacility::State> state)
      : state_(std::move(state)) {}

  // WrongClass changes only the reported name; the object still answers its selector.
  std::string className() const override {
    return failure() == HardwareKeyboardFailure::WrongClass
               ? "SimKeyboardLayoutInfo"
               : std::string(kHardwareKeyboardClassName);
  }

  bool respondsToSelector(std::string_view selector) const override {
    return selector == kHardwareKeyboardAttachedSelector &&
           failure() != HardwareKeyboardFailure::MissingMethod;
  }

  bool performBoolSelector(std::string_view selector) override {
    if (!respondsToSelector(selector)) {
      throw UnrecognizedSelectorException("unrecognized selector sent to instance: " +
                                          std::string(selector));
    }
    if (failure() == HardwareKeyboardFailure::MethodThrows) {
      throw std::runtime_error("hardware keyboard state is unavailable");
    }
    // The lock keeps the keyboard alive during the question, or gives null once it is gone, which
    // reads as false.
    auto keyboard = state_->keyboard.lock();
    return keyboard && keyboard->hardwareKeyboardAttached();
  }

 private:
  HardwareKeyboardFailure failure() const { return state_->failure.load(); }

  std::shared_ptr<const HardwareKeyboardFacility::State> state_;
};

}  // namespace

// `state_` must be declared before `sharedInstance_`, which is built from it. The keyboard can be
// filled in afterwards because the monitor shares the same State.
HardwareKeyboardFacility::HardwareKeyboardFacility(std::weak_ptr<const SoftKeyboard> keyboard)
    : state_(std::make_shared<State>()), sharedInstance_(std::make_shared<Monitor>(state_)) {
  state_->keyboard = std::move(keyboard);
}

HardwareKeyboardFailure HardwareKeyboardFacility::failure() const {
  return state_->failure.load();
}

void HardwareKeyboardFacility::setFailure(HardwareKeyboardFailure failure) {
  state_->failure.store(failure);
}

bool HardwareKeyboardFacility::respondsToSelector(std::string_view selector) const {
  return selector == kSharedInstanceSelector &&
         failure() != HardwareKeyboardFailure::NoSharedInstanceMethod;
}

std::shared_ptr<RuntimeObject> HardwareKeyboardFacility::performObjectSelector(
    std::string_view selector) {
  if (!respondsToSelector(selector)) {
    throw UnrecognizedSelectorException("unrecognized selector sent to class: " +
                                        std::string(selector));
  }
  if (failure() == HardwareKeyboardFailure::NullSharedInstance) return nullptr;
  return sharedInstance_;
}

void installHardwareKeyboardFacility(const std::shared_ptr<HardwareKeyboardFacility>& facility) {
  Runtime& runtime = Environment::current().runtime();
  // setFailure does not touch the runtime, so this must run again after a change to or from
  // ClassAbsent.
  if (facility->failure() == HardwareKeyboardFailure::ClassAbsent) {
    runtime.unregisterClass(kHardwareKeyboardClassName);
  } else {
    runtime.registerClass(facility);
  }
}

}  // namespace platform::sim
