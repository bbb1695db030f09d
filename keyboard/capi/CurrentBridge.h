#pragma once

#include <memory>

class NKBNativeKeyboard;

namespace nkb::abi {

// The bridge that the engine's calls go to: the singleton, unless a device started a fresh
// process since it was made (see forgetBridge). Null before nkb_initialize.
std::shared_ptr<NKBNativeKeyboard> currentBridge();

// The hook a device calls when it starts a fresh process (a reset of the simulated phone): the
// engine's calls find no bridge until the next nkb_initialize. Main thread.
void forgetBridge();

}  // namespace nkb::abi
