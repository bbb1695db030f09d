/*
 * Checks how views link into a tree, where a parent lists its subviews and a view answers for its
 * superview and window. Both sides of a link have to change together when a view is added, moved
 * or removed, or when it outlives its parent. The hash test keeps both views alive at once, since
 * only then must their hashes differ.
 */
#include "platform/View.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Window.h"

namespace {

using platform::View;

TEST(ViewTreeTest, AddingMovesAViewAndRefusesCycles) {
  auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 100, 100});
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  window->addSubview(a);
  a->addSubview(b);
  EXPECT_EQ(b->window(), window.get());
  EXPECT_EQ(b->superview(), a.get());

  // An ancestor, the view itself and null are refused without a change.
  b->addSubview(a);
  b->addSubview(b);
  b->addSubview(nullptr);
  EXPECT_EQ(a->superview(), window.get());
  EXPECT_TRUE(b->subviews().empty());

  // Adding to another parent takes the view from the first.
  window->addSubview(b);
  EXPECT_TRUE(a->subviews().empty());
  EXPECT_EQ(b->superview(), window.get());
  EXPECT_EQ(window->subviews().size(), 2u);

  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(b->window(), nullptr);
  EXPECT_EQ(window->subviews().size(), 1u);
}

TEST(ViewTreeTest, SubviewsThatOutliveTheirParentLoseTheBackReference) {
  auto child = std::make_shared<View>();
  {
    // The window is destroyed at the end of this block, while the pointer outside keeps the child
    // alive.
    auto parent = std::make_shared<platform::Window>();
    parent->addSubview(child);
    ASSERT_NE(child->window(), nullptr);
  }
  EXPECT_EQ(child->superview(), nullptr);
  EXPECT_EQ(child->window(), nullptr);
}

TEST(ViewTreeTest, HashIsStableAndDistinctBetweenLiveViews) {
  View a, b;
  EXPECT_EQ(a.hash(), a.hash());
  EXPECT_NE(a.hash(), b.hash());
}

}  // namespace
