/*
 * Maintains the view tree: parents own their children through shared pointers, and children point
 * back with a raw pointer that is cleared on detaching or when the parent dies. Adding and
 * removing share one detaching step, which warns the subtree while its window is still reachable.
 * The move notice follows once the links are settled, and only if the root window differs.
 */
#include "platform/View.h"

#include <algorithm>

namespace platform {

View::View(Rect frame) : frame_(frame) {}

View::~View() {
  // Subviews that live on elsewhere must not point back at a view that is gone.
  for (auto& subview : subviews_) subview->superview_ = nullptr;
}

void View::addSubview(std::shared_ptr<View> view) {
  // The ancestor test starts at this view itself, so it also covers adding a view to itself.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  const Window* before = view->window();
  view->detachFromSuperview();
  view->superview_ = this;
  subviews_.push_back(view);
  // Re-adding within one window raises the detach warning but no move notice; the view just goes
  // on top.
  if (view->window() != before) view->tellWindowMoved();
}

void View::removeFromSuperview() {
  const Window* before = window();
  // Holds what may be the last owner, so the view outlives the notice below.
  const std::shared_ptr<View> self = detachFromSuperview();
  if (window() != before) tellWindowMoved();
}

std::shared_ptr<View> View::detachFromSuperview() {
  View* parent = superview_;
  if (!parent) return nullptr;
  if (parent->window()) tellWillBeDetached();
  auto& siblings = parent->subviews_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::shared_ptr<View>& v) { return v.get() == this; });
  superview_ = nullptr;
  if (it == siblings.end()) return nullptr;
  // Moved out first, since erasing the last owner would destroy this view mid-call.
  std::shared_ptr<View> self = std::move(*it);
  siblings.erase(it);
  return self;
}

void View::tellWillBeDetached() {
  willBeDetached();
  // A copy: a view told of its detaching may change its subviews.
  const auto subviews = subviews_;
  for (const auto& subview : subviews) subview->tellWillBeDetached();
}

void View::tellWindowMoved() {
  didMoveToWindow();
  // A copy: a view told of its move may change its subviews.
  const auto subviews = subviews_;
  for (const auto& subview : subviews) subview->tellWindowMoved();
}

Window* View::window() const {
  // The recursion ends at a Window, which returns itself, or at a parentless view, which gives
  // null.
  return superview_ ? superview_->window() : nullptr;
}

Point View::originInScreen() const {
  Point origin{frame_.x, frame_.y};
  for (const View* v = superview_; v; v = v->superview_) {
    origin.x += v->frame_.x;
    origin.y += v->frame_.y;
  }
  return origin;
}

bool View::isDescendantOf(const View* ancestor) const {
  for (const View* v = this; v; v = v->superview_) {
    if (v == ancestor) return true;
  }
  return false;
}

void View::drawRect(Rect) {}
void View::didMoveToWindow() {}
void View::willBeDetached() {}
void View::touchesBegan(const std::vector<Touch>&, const Event*) {}
void View::touchesMoved(const std::vector<Touch>&, const Event*) {}
void View::touchesEnded(const std::vector<Touch>&, const Event*) {}

}  // namespace platform
