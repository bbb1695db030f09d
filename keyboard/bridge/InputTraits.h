#pragma once

#include "keyboard/bridge/HiddenViews.h"
#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "keyboard/views/NKBInputView.h"

// Gives `view` the keyboard traits a show request's configuration names: keyboard type,
// suggestions and the shortcut buttons beside them, secure entry, capitalisation, return key; and
// what a screen reader says of it, the field's label and placeholder.
void applyKeyboardTraits(NKBInputView& view, const NKBNativeKeyboardConfiguration& configuration,
                         const HiddenViews& views);
