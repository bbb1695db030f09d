// The engine's field rectangle: kept by the bridge, carried by the current hidden view.
#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "platform/Environment.h"

void NKBNativeKeyboard::setTextFieldRect(std::optional<platform::Rect> pixels) {
  fieldRect_.reset();
  if (pixels) {
    // The engine's pixels are points times the screen's native scale, as for the height.
    const double scale = platform::Environment::current().screen().nativeScale;
    const double perPoint = scale > 0 ? scale : 1;
    fieldRect_ = platform::Rect{pixels->x / perPoint, pixels->y / perPoint,
                                pixels->width / perPoint, pixels->height / perPoint};
  }
  applyTextFieldRect();
}

void NKBNativeKeyboard::applyTextFieldRect() {
  if (auto* input = dynamic_cast<platform::TextInput*>(views_.current())) {
    input->setFieldRect(fieldRect_);
  }
}
