#include "capi/core/CurrentBridge.h"

#include <mutex>

#include "base/Mutex.h"
#include "keyboard/bridge/NKBNativeKeyboard.h"

namespace nkb::abi {
namespace {

// The singleton that the last fresh process left behind; it belongs to the process that ended.
nkb::Mutex forgottenMutex;
std::weak_ptr<NKBNativeKeyboard> forgotten;

}  // namespace

std::shared_ptr<NKBNativeKeyboard> currentBridge() {
  auto bridge = NKBNativeKeyboard::getInstance();
  if (!bridge) return nullptr;
  std::lock_guard lock(forgottenMutex);
  if (bridge == forgotten.lock()) return nullptr;
  return bridge;
}

void forgetCurrentBridge() {
  auto bridge = NKBNativeKeyboard::getInstance();
  std::lock_guard lock(forgottenMutex);
  forgotten = bridge;
}

}  // namespace nkb::abi
