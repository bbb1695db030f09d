/*
 * Passes a changed input on to the device, held weakly; once it is gone, nothing happens.
 */
#include "platform/wayland/InputObserver.h"

#include "platform/wayland/WaylandDevice.h"

namespace platform::wayland {

void InputObserver::changed(TextInput& input) {
  if (const std::shared_ptr<WaylandDevice> device = device_.lock()) {
    device->inputChangedByCode(input);
  }
}

}  // namespace platform::wayland
