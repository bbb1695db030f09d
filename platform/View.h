#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

class Window;

// One finger on the screen, in the coordinates of the view that receives it.
struct Touch {
  Point location;
};

// The event that a set of touches belongs to (its time stamp on the uptime clock).
struct Event {
  double timestamp = 0;
};

// A rectangular area of the interface. A view owns its subviews; its superview and window are
// non-owning back references, cleared when the parent goes away. Views are shared objects: make
// them with std::make_shared. Main thread only.
class View {
 public:
  explicit View(Rect frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The frame in the superview's coordinates (for a window: in screen coordinates).
  Rect frame() const { return frame_; }
  void setFrame(Rect frame) { frame_ = frame; }
  // The view's own coordinate space: its frame's size at the origin.
  Rect bounds() const { return {0, 0, frame_.width, frame_.height}; }

  // Adds `view` on top of the subviews, taking it from its previous superview first. Adding a
  // null view, the view itself or one of its ancestors is ignored (it would make a cycle).
  void addSubview(std::shared_ptr<View> view);
  // Detaches the view from its superview. A first responder inside the detached tree resigns.
  void removeFromSuperview();
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  View* superview() const { return superview_; }
  // The window at the root of the view's tree, or null when the tree is not in a window.
  virtual Window* window() const;

  // The view's origin in screen coordinates (sum of the frame origins up to the root).
  Point originInScreen() const;

  // Identity hash: the same for every call on one view, distinct for views that exist at the
  // same time (the object's address, as on the target platform).
  std::uint64_t hash() const { return reinterpret_cast<std::uintptr_t>(this); }

  // Draws the view's content into `rect`; the base view draws nothing.
  virtual void drawRect(Rect rect);

  // Touch delivery; the base view ignores touches.
  virtual void touchesBegan(const std::vector<Touch>& touches, const Event* event);
  virtual void touchesMoved(const std::vector<Touch>& touches, const Event* event);
  virtual void touchesEnded(const std::vector<Touch>& touches, const Event* event);

  bool isDescendantOf(const View* ancestor) const;

  // Called on a view and on each of its descendants once addSubview or removeFromSuperview has
  // changed the window at the root of their tree; the base view does nothing.
  virtual void didMoveToWindow();

 protected:
  // Called on a view and on each of its descendants before the view is taken out of its
  // superview in a window (removeFromSuperview, or addSubview elsewhere), while the window is
  // still theirs; the base view does nothing (a text input gives up the focus there).
  virtual void willBeDetached();

 private:
  // Takes the view out of its superview without telling anyone; the returned owner keeps it
  // alive until the caller is done with it.
  std::shared_ptr<View> detachFromSuperview();
  void tellWillBeDetached();
  void tellWindowMoved();

  Rect frame_;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
};

}  // namespace platform
