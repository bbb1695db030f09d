#include "keyboard/engine/api/CurrentBridge.h"

#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "platform/sim/SimulatedDevice.h"

namespace nkb::abi {

std::shared_ptr<NKBNativeKeyboard> currentBridge() {
  auto bridge = NKBNativeKeyboard::getInstance();
  if (!bridge) return nullptr;
  // A bridge lives in the key window of the device it was made on; a reset device has a new
  // window, and the old bridge belongs to the process that the reset ended.
  const auto device = platform::sim::SimulatedDevice::current();
  if (device && bridge->window() != device->window()) return nullptr;
  return bridge;
}

}  // namespace nkb::abi
