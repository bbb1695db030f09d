#pragma once

namespace nkb {

// Whether a hardware keyboard is attached, as the platform's private monitor says; any failure
// to ask it (no such class, no instance, no method, an exception) answers false. Main thread.
bool isHardwareKeyboardAttached();

}  // namespace nkb
