/*
 * Tests the simulated hardware keyboard facility through the runtime's lookup by name, the way a
 * probe would reach it. `walk()` goes from class to shared instance to attached state and names
 * the step where it stops, so a test compares one string. The fixture installs a new device for
 * each test, and the tests switch its keyboard state or failure mode between walks. The last tests
 * drop the careful checks and call straight into the facility.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "platform/Environment.h"
#include "platform/sim/SimulatedDevice.h"

namespace {

using platform::UnrecognizedSelectorException;
using platform::sim::HardwareKeyboardFailure;
using platform::sim::kHardwareKeyboardAttachedSelector;
using platform::sim::kHardwareKeyboardClassName;
using platform::sim::kSharedInstanceSelector;
using platform::sim::SimulatedDevice;

// Where a careful caller of the facility stops, walking it the way a probe does.
std::string walk() {
  // Looks the class up afresh on each walk, so a failure mode set or cleared since the last walk
  // shows up at the first step too.
  auto cls = platform::Environment::current().runtime().classFromString(kHardwareKeyboardClassName);
  if (!cls) return "no class";
  if (!cls->respondsToSelector(kSharedInstanceSelector)) return "no shared instance method";
  auto instance = cls->performObjectSelector(kSharedInstanceSelector);
  if (!instance) return "null instance";
  // This must come before the selector check: an object of another class has to be reported as
  // "other class", whether or not it has the method.
  if (!instance->isKindOfClass(*cls)) return "other class";
  if (!instance->respondsToSelector(kHardwareKeyboardAttachedSelector)) return "no method";
  try {
    // The selector is known to exist here, so "threw" means that the method itself failed, which
    // keeps it apart from "no method".
    return instance->performBoolSelector(kHardwareKeyboardAttachedSelector) ? "attached"
                                                                            : "detached";
  } catch (const std::exception&) {
    return "threw";
  }
}

class HardwareKeyboardFacilityTest : public ::testing::Test {
 protected:
  std::shared_ptr<SimulatedDevice> device_ = SimulatedDevice::reset();
};

TEST_F(HardwareKeyboardFacilityTest, AnswersTheAttachedState) {
  EXPECT_EQ(walk(), "detached");
  device_->setHardwareKeyboard(true);
  EXPECT_EQ(walk(), "attached");
  device_->setHardwareKeyboard(false);
  EXPECT_EQ(walk(), "detached");
}

TEST_F(HardwareKeyboardFacilityTest, SharedInstanceIsOneObject) {
  auto cls = platform::Environment::current().runtime().classFromString(kHardwareKeyboardClassName);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->performObjectSelector(kSharedInstanceSelector),
            cls->performObjectSelector(kSharedInstanceSelector));
}

struct FailureCase {
  HardwareKeyboardFailure failure;
  // What `walk()` must return under `failure`.
  const char* stop;
};

class HardwareKeyboardFailureTest : public HardwareKeyboardFacilityTest,
                                    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HardwareKeyboardFailureTest, FailsTheWayItWasTold) {
  // Attached is set before the failure, so the final walk also shows that the state survives a
  // failure mode: "attached" cannot come from a detached default.
  device_->setHardwareKeyboard(true);
  device_->setHardwareKeyboardFailure(GetParam().failure);
  EXPECT_EQ(walk(), GetParam().stop);
  device_->setHardwareKeyboardFailure(HardwareKeyboardFailure::None);
  EXPECT_EQ(walk(), "attached") << "the facility recovers";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HardwareKeyboardFailureTest,
    ::testing::Values(FailureCase{HardwareKeyboardFailure::ClassAbsent, "no class"},
                      FailureCase{HardwareKeyboardFailure::NoSharedInstanceMethod,
                                  "no shared instance method"},
                      FailureCase{HardwareKeyboardFailure::NullSharedInstance, "null instance"},
                      FailureCase{HardwareKeyboardFailure::WrongClass, "other class"},
                      FailureCase{HardwareKeyboardFailure::MissingMethod, "no method"},
                      FailureCase{HardwareKeyboardFailure::MethodThrows, "threw"}));

TEST_F(HardwareKeyboardFacilityTest, CallingWhatIsNotThereRaises) {
  auto cls = platform::Environment::current().runtime().classFromString(kHardwareKeyboardClassName);
  ASSERT_NE(cls, nullptr);
  EXPECT_THROW(cls->performObjectSelector("alloc"), UnrecognizedSelectorException);
  auto instance = cls->performObjectSelector(kSharedInstanceSelector);
  EXPECT_THROW(instance->performBoolSelector("isHidden"), UnrecognizedSelectorException);

  // `instance` was obtained before the failure was set, yet the call must raise: the mode applies
  // to objects already handed out, not just to new lookups.
  device_->setHardwareKeyboardFailure(HardwareKeyboardFailure::MissingMethod);
  EXPECT_THROW(instance->performBoolSelector(kHardwareKeyboardAttachedSelector),
               UnrecognizedSelectorException);
}

TEST_F(HardwareKeyboardFacilityTest, AnInstanceOutlivingItsDeviceAnswersFalse) {
  device_->setHardwareKeyboard(true);
  auto cls = platform::Environment::current().runtime().classFromString(kHardwareKeyboardClassName);
  auto instance = cls->performObjectSelector(kSharedInstanceSelector);
  // The test gives up its own references and installs another device, leaving `instance` to be
  // called after its device has been replaced.
  cls.reset();
  device_.reset();
  SimulatedDevice::reset();
  EXPECT_FALSE(instance->performBoolSelector(kHardwareKeyboardAttachedSelector));
}

}  // namespace
