#pragma once

#include "tests/support/FakeEngine.h"

// Apart from the recording engine, so that a test of the C interface, which links the library
// instead of the bridge, never pulls the bridge in.

// Creates the linked-in bridge with `engine`'s callbacks.
void initializeBridge(FakeEngine& engine);
