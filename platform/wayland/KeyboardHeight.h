#pragma once

namespace platform::wayland {

// The on-screen keyboard's height, as a Wayland client can know it: the protocol tells none, but
// a compositor makes room for the keyboard by configuring the toplevel smaller while the client
// has text input enabled (squeekboard is a layer surface with an exclusive zone). So the height
// without a keyboard is the one configured while text input is disabled (or a taller one), and
// the keyboard's height is what is missing from it while text input is enabled. Sizes are in
// surface units. Main thread only.
class KeyboardHeight {
 public:
  // The toplevel was configured to width x height; 0 keeps the size it had.
  void configured(double width, double height);
  // Text input was enabled or disabled. Disabling dismisses the keyboard at once, whether or
  // not the compositor gives the room back yet.
  void textInputEnabled(bool enabled);

  double keyboardHeight() const { return keyboard_; }
  double width() const { return width_; }
  double height() const { return height_; }
  double fullHeight() const { return fullHeight_; }

 private:
  void update();

  double width_ = 0;
  double height_ = 0;
  double fullHeight_ = 0;
  double keyboard_ = 0;
  bool enabled_ = false;
};

}  // namespace platform::wayland
