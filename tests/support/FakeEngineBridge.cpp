/*
 * Initializes the bridge with callbacks that reach whichever engine is recording.
 */
#include "tests/support/FakeEngineBridge.h"

#include "keyboard/bridge/NKBNativeKeyboard.h"

void initializeBridge(FakeEngine& engine) {
  NKBNativeKeyboard::initialize(engine.callbacks());
}
