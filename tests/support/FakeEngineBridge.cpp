// Apart from the recording itself, so that a test of the C interface, which links the library
// instead of the bridge, never pulls the bridge in.
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "tests/support/FakeEngine.h"

void FakeEngine::initializeBridge() {
  initialize(NKBNativeKeyboard::initialize);
}
