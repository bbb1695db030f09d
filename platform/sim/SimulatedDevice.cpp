#include "platform/sim/SimulatedDevice.h"

#include <utility>

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/fontconfig/FontconfigEmojiCoverage.h"

namespace platform::sim {

std::shared_ptr<SimulatedDevice> SimulatedDevice::reset(const DeviceProfile& profile) {
  Environment& environment = Environment::current();
  environment.reset(std::make_shared<ManualClock>(0.0));
  environment.screen() =
      Screen{{0, 0, profile.screenWidth, profile.screenHeight}, profile.scale, profile.nativeScale};
  environment.device().userInterfaceIdiom = profile.idiom;

  auto device = std::make_shared<SimulatedDevice>(Passkey{}, profile);
  environment.application().setKeyWindow(device->window_);
  environment.setKeyboardHost(device);
  environment.setCredentialStore(device->credentials_);
  environment.setEmojiCoverageProvider(std::make_shared<fontconfig::FontconfigEmojiCoverage>());
  installHardwareKeyboardFacility(device->hardwareKeyboardFacility_);
  environment.log().setCapturing(true);
  environment.log().takeLines();
  return device;
}

std::shared_ptr<SimulatedDevice> SimulatedDevice::current() {
  return std::dynamic_pointer_cast<SimulatedDevice>(Environment::current().keyboardHost());
}

SimulatedDevice::SimulatedDevice(Passkey, DeviceProfile profile)
    : profile_(std::move(profile)),
      window_(std::make_shared<Window>(Rect{0, 0, profile_.screenWidth, profile_.screenHeight})),
      keyboard_(std::make_shared<SoftKeyboard>(profile_)),
      credentials_(std::make_shared<InMemoryCredentialStore>()),
      hardwareKeyboardFacility_(std::make_shared<HardwareKeyboardFacility>(keyboard_)) {}

void SimulatedDevice::advance(double seconds) {
  Environment::current().mainQueue().advance(seconds);
}

double SimulatedDevice::now() const {
  return Environment::current().uptime();
}

void SimulatedDevice::setHardwareKeyboardFailure(HardwareKeyboardFailure failure) {
  hardwareKeyboardFacility_->setFailure(failure);
  installHardwareKeyboardFacility(hardwareKeyboardFacility_);
}

std::vector<std::string> SimulatedDevice::takeLogLines() {
  return Environment::current().log().takeLines();
}

void SimulatedDevice::firstResponderChanged(TextInput* resigned, TextInput* became) {
  keyboard_->firstResponderChanged(resigned, became);
}

void SimulatedDevice::inputViewsReloaded(TextInput& input) {
  keyboard_->inputViewsReloaded(input);
}

}  // namespace platform::sim
