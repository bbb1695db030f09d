#pragma once

#include <functional>
#include <utility>

#include "platform/TextInputPeer.h"

namespace platform::wayland {

// The peer of each input in the device's window: it passes on the changes that code makes to
// the input (text, selection, traits, a composition ended), so the device can tell the input
// method the focused input's new state. The device hands it what to call, holding itself weakly
// there: an input outlives it.
class InputObserver final : public TextInputPeer {
 public:
  explicit InputObserver(std::function<void(TextInput&)> changed) : changed_(std::move(changed)) {}

  void textDidChange(TextInput& input) override { changed_(input); }
  void selectionDidChange(TextInput& input) override { changed_(input); }
  void traitsDidChange(TextInput& input) override { changed_(input); }
  void markedTextDidChange(TextInput& input) override { changed_(input); }
  void fieldRectDidChange(TextInput& input) override { changed_(input); }

 private:
  std::function<void(TextInput&)> changed_;
};

}  // namespace platform::wayland
