#pragma once

#include "nkb/nkb.h"

namespace nkb {

// The engine's ten callbacks, in nkb_initialize's order; any may be null (it is then not called).
struct EngineCallbacks {
  nkb_TextEditUpdateCallback onTextEditUpdate = nullptr;
  nkb_AutofillUpdateCallback onAutofillUpdate = nullptr;
  nkb_KeyboardShowCallback onKeyboardShow = nullptr;
  nkb_KeyboardHideCallback onKeyboardHide = nullptr;
  nkb_KeyboardDoneCallback onKeyboardDone = nullptr;
  nkb_KeyboardNextCallback onKeyboardNext = nullptr;
  nkb_KeyboardCancelCallback onKeyboardCancel = nullptr;
  nkb_SpecialKeyPressedCallback onKeyboardDelete = nullptr;
  nkb_KeyboardHeightChangedCallback onKeyboardHeightChanged = nullptr;
  nkb_HardwareKeyboardChangedCallback onHardwareKeyboardChanged = nullptr;
};

}  // namespace nkb
