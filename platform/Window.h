#pragma once

#include "platform/View.h"

namespace platform {

class TextInput;

// A window: the root of a view tree, its frame in screen coordinates. It tracks the one text
// input that holds its keyboard focus (the first responder).
class Window : public View {
 public:
  explicit Window(Rect frame = {});
  ~Window() override;

  Window* window() const override { return const_cast<Window*>(this); }

  // Converts `rect` from the coordinates of `from` to the window's coordinates. A null `from`
  // means screen coordinates.
  Rect convertRectFromView(Rect rect, const View* from) const;

  // The text input that holds the focus in this window, or null.
  TextInput* firstResponder() const { return firstResponder_; }

 private:
  friend class TextInput;
  void setFirstResponder(TextInput* input) { firstResponder_ = input; }

  TextInput* firstResponder_ = nullptr;
};

}  // namespace platform
