#pragma once

#include <memory>

class NKBNativeKeyboard;

namespace nkb::abi {

// The bridge that the engine's calls go to: the singleton, unless a device started a fresh
// process since it was made (see forgetBridge). Null before nkb_initialize.
std::shared_ptr<NKBNativeKeyboard> currentBridge();

// Makes the singleton of now belong to a process that ended: currentBridge() answers null for it
// from now on, until nkb_initialize makes a new one. Main thread.
void forgetCurrentBridge();

}  // namespace nkb::abi
