/*
 * Tests the life of a simulated device: how a reset installs it in the Environment, how its clock
 * drives the main queue, and how it captures the log. A reset replaces the device, clock, queue
 * and log together, so a test resets first and then reaches them through `Environment::current()`.
 * Time stands still until `advance()` is called, which makes the expected times exact. The last
 * test runs a whole keyboard session from focus to dismissal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/TextField.h"
#include "platform/sim/KeyboardNotificationRecorder.h"
#include "platform/sim/SimulatedDevice.h"

namespace {

using platform::Environment;
using platform::Rect;
using platform::sim::DeviceProfile;
using platform::sim::SimulatedDevice;

// Running both profiles in one test also shows that a second reset leaves nothing of the first
// profile behind.
TEST(SimulatedDeviceTest, ResetAppliesTheProfile) {
  for (const DeviceProfile& profile : {DeviceProfile::phone(), DeviceProfile::tablet()}) {
    auto device = SimulatedDevice::reset(profile);
    Environment& env = Environment::current();
    const Rect screen{0, 0, profile.screenWidth, profile.screenHeight};
    EXPECT_EQ(env.screen().bounds, screen) << profile.name;
    EXPECT_EQ(env.screen().scale, profile.scale);
    EXPECT_EQ(env.screen().nativeScale, profile.nativeScale);
    EXPECT_EQ(env.device().userInterfaceIdiom, profile.idiom);
    EXPECT_EQ(env.application().keyWindow(), device->window());
    EXPECT_EQ(device->window()->frame(), screen);
    EXPECT_EQ(env.keyboardHost(), device);
    EXPECT_EQ(SimulatedDevice::current(), device);
    EXPECT_EQ(device->now(), 0.0);
  }
}

TEST(SimulatedDeviceTest, StockProfiles) {
  const DeviceProfile phone = DeviceProfile::phone();
  EXPECT_EQ(phone.idiom, platform::Device::kPhone);
  // The full height counts the suggestion bar; tests that turn suggestions off expect less.
  EXPECT_EQ(phone.keyboardHeight + phone.suggestionBarHeight, 336);
  EXPECT_EQ(phone.animationSeconds, 0.25);
  EXPECT_FALSE(phone.hardwareKeyboard);
  const DeviceProfile tablet = DeviceProfile::tablet();
  EXPECT_EQ(tablet.idiom, platform::Device::kTablet);
  EXPECT_EQ(tablet.screenWidth, 820);
  EXPECT_EQ(tablet.nativeScale, 2);
}

TEST(SimulatedDeviceTest, AnyValueCanBeOverridden) {
  DeviceProfile profile = DeviceProfile::phone();
  profile.nativeScale = 2.608;
  SimulatedDevice::reset(profile);
  EXPECT_EQ(Environment::current().screen().nativeScale, 2.608);
}

TEST(SimulatedDeviceTest, ResetStartsAFreshProcess) {
  auto old = SimulatedDevice::reset();
  bool ran = false;
  old->advance(5);
  // The old clock stands at 5, so this is due at 6. The new device advances from 0 to 10, past
  // that time, so work that survived the reset would have run.
  Environment::current().mainQueue().dispatchAfter(1, [&] { ran = true; });
  Environment::current().log().write("before");

  auto device = SimulatedDevice::reset();
  EXPECT_NE(device, old);
  EXPECT_EQ(device->now(), 0.0);
  device->advance(10);
  EXPECT_FALSE(ran) << "work scheduled before the reset is dropped";
  EXPECT_TRUE(device->takeLogLines().empty());
}

TEST(SimulatedDeviceTest, AdvanceRunsDueWorkInOrderAtItsTime) {
  auto device = SimulatedDevice::reset();
  std::vector<std::pair<int, double>> ran;
  auto& queue = Environment::current().mainQueue();
  // Queued out of order on purpose: the 0.25 s item must still run first. Each item must see the
  // clock at its own due time, not at the end of the advance, and the item at 2 s stays pending.
  queue.dispatchAfter(0.5, [&] { ran.push_back({2, device->now()}); });
  queue.dispatchAfter(0.25, [&] { ran.push_back({1, device->now()}); });
  queue.dispatchAfter(2, [&] { ran.push_back({3, device->now()}); });
  device->advance(1);
  EXPECT_EQ(ran, (std::vector<std::pair<int, double>>{{1, 0.25}, {2, 0.5}}));
  EXPECT_EQ(device->now(), 1.0);
}

TEST(SimulatedDeviceTest, CapturesTheSystemLog) {
  auto device = SimulatedDevice::reset();
  Environment::current().log().write("Saved credentials successfully");
  EXPECT_EQ(device->takeLogLines(), (std::vector<std::string>{"Saved credentials successfully"}));
  // Taking the lines empties the capture, so a second call returns only what was logged in
  // between.
  EXPECT_TRUE(device->takeLogLines().empty());
}

TEST(SimulatedDeviceTest, NoCurrentDeviceWithoutAReset) {
  SimulatedDevice::reset();
  // Resetting the Environment directly, with a plain clock, unseats the device installed on the
  // line above.
  Environment::current().reset(std::make_shared<platform::ManualClock>());
  EXPECT_EQ(SimulatedDevice::current(), nullptr);
}

// The session that platform/README.md shows, kept here so that the example stays true.
TEST(SimulatedDeviceTest, ReadmeSession) {
  auto device = platform::sim::SimulatedDevice::reset();
  platform::sim::KeyboardNotificationRecorder keyboard;
  auto field = std::make_shared<platform::TextField>(platform::Rect{0, 0, 200, 40});
  device->window()->addSubview(field);
  field->becomeFirstResponder();
  // One full slide-in on the phone profile, whose animation takes 0.25 s.
  device->advance(0.25);
  EXPECT_EQ(device->keyboardHeight(), 336);
  device->type(u"hi \U0001F44B");
  EXPECT_EQ(field->text(), u"hi \U0001F44B");
  device->dismissKeyboard();
  device->advance(0.25);
  EXPECT_EQ(keyboard.names().back(), "KeyboardDidHide");
  // Three for the show (will show, did change frame, did show) and three for the hide.
  EXPECT_EQ(keyboard.names().size(), 6u);
}

}  // namespace
