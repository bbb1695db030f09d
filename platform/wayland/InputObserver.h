#pragma once

#include <memory>

#include "platform/TextInputPeer.h"

namespace platform::wayland {

class WaylandDevice;

// The peer of each input in the device's window: it passes on the changes that code makes to
// the input (text, selection, traits, a composition ended), so the device can tell the input
// method the focused input's new state. It holds the device weakly: an input outlives it.
class InputObserver final : public TextInputPeer {
 public:
  explicit InputObserver(std::weak_ptr<WaylandDevice> device) : device_(std::move(device)) {}

  void textDidChange(TextInput& input) override { changed(input); }
  void selectionDidChange(TextInput& input) override { changed(input); }
  void traitsDidChange(TextInput& input) override { changed(input); }
  void markedTextDidChange(TextInput& input) override { changed(input); }
  void fieldRectDidChange(TextInput& input) override { changed(input); }

 private:
  void changed(TextInput& input);

  std::weak_ptr<WaylandDevice> device_;
};

}  // namespace platform::wayland
