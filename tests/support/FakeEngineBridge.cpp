#include "tests/support/FakeEngineBridge.h"

#include "keyboard/bridge/NKBNativeKeyboard.h"

void initializeBridge(FakeEngine& engine) {
  engine.initialize([](nkb_TextEditUpdateCallback text, nkb_AutofillUpdateCallback autofill,
                       nkb_KeyboardShowCallback show, nkb_KeyboardHideCallback hide,
                       nkb_KeyboardDoneCallback done, nkb_KeyboardNextCallback next,
                       nkb_KeyboardCancelCallback cancel, nkb_SpecialKeyPressedCallback special,
                       nkb_KeyboardHeightChangedCallback height,
                       nkb_HardwareKeyboardChangedCallback hardware) {
    NKBNativeKeyboard::initialize(
        {text, autofill, show, hide, done, next, cancel, special, height, hardware});
  });
}
