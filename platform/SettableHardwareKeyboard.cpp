/*
 * Answers through the name-based runtime whether a hardware keyboard is attached. The class object
 * hands out one Monitor, made in its constructor, and both share one atomic flag, so a change to
 * the flag shows in the next performBoolSelector call.
 */
#include "platform/SettableHardwareKeyboard.h"

#include <utility>

#include "platform/HardwareKeyboardMonitor.h"

namespace platform {
namespace {

// The shared instance; it may outlive the class object, so the state is shared.
class Monitor final : public RuntimeObject {
 public:
  // The pointer is to a const flag: the monitor can read the state but not change it.
  explicit Monitor(std::shared_ptr<const std::atomic<bool>> attached)
      : attached_(std::move(attached)) {}

  std::string className() const override { return std::string(kHardwareKeyboardClassName); }

  bool respondsToSelector(std::string_view selector) const override {
    return selector == kHardwareKeyboardAttachedSelector;
  }

  bool performBoolSelector(std::string_view selector) override {
    // Any selector but the attached one throws instead of answering false, so a caller should ask
    // respondsToSelector first.
    if (!respondsToSelector(selector)) {
      throw UnrecognizedSelectorException("unrecognized selector sent to instance: " +
                                          std::string(selector));
    }
    return attached_->load();
  }

 private:
  std::shared_ptr<const std::atomic<bool>> attached_;
};

}  // namespace

// sharedInstance_ is built from attached_, so attached_ has to be declared first in the class.
SettableHardwareKeyboard::SettableHardwareKeyboard()
    : attached_(std::make_shared<std::atomic<bool>>(false)),
      sharedInstance_(std::make_shared<Monitor>(attached_)) {}

std::string SettableHardwareKeyboard::name() const {
  return std::string(kHardwareKeyboardClassName);
}

bool SettableHardwareKeyboard::respondsToSelector(std::string_view selector) const {
  return selector == kSharedInstanceSelector;
}

std::shared_ptr<RuntimeObject> SettableHardwareKeyboard::performObjectSelector(
    std::string_view selector) {
  if (!respondsToSelector(selector)) {
    throw UnrecognizedSelectorException("unrecognized selector sent to class: " +
                                        std::string(selector));
  }
  return sharedInstance_;
}

}  // namespace platform
