#pragma once

#include <memory>

class NKBNativeKeyboard;

namespace nkb::abi {

// The bridge that the engine's calls go to: the singleton, unless it was made on a simulated
// device that has since been reset (a reset starts a fresh process, which has no bridge yet).
// Null before nkb_initialize.
std::shared_ptr<NKBNativeKeyboard> currentBridge();

}  // namespace nkb::abi
