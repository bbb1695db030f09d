#pragma once

#include <memory>

class NKBNativeKeyboard;

namespace nkb::abi {

// The bridge that the engine's calls go to: the singleton, unless a device started a fresh
// process since it was made (see forgetBridge). Null before nkb_initialize.
std::shared_ptr<NKBNativeKeyboard> currentBridge();

}  // namespace nkb::abi
