#pragma once

#include <string_view>

#include "platform/Geometry.h"

namespace platform {

// Turns the on-screen keyboard's height, as a device measures it, into the toolkit's keyboard
// notifications, with frames in screen coordinates (the screen's points: CSS pixels in a page,
// surface units on Wayland). Such a device sees the keyboard only once it has settled (the page
// has resized, the compositor has made room), so each change posts its will- and did-
// notifications together:
//   up:      will-show, did-change-frame, did-show
//   resized: did-change-frame
//   gone:    will-hide, did-change-frame (end frame just below the screen), did-hide
// Main thread only.
class KeyboardNotifier {
 public:
  // The height in points; 0 when the keyboard has gone.
  void heightChanged(double height);
  double height() const { return height_; }

 private:
  void post(std::string_view name, Rect begin, Rect end) const;
  Rect onScreen(double height) const;
  Rect belowScreen(double height) const;

  double height_ = 0;
};

}  // namespace platform
