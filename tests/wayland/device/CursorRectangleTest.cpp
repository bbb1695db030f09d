// Where the input method is told the field lies: the engine's field rectangle where it named one,
// else the hidden input's frame while it lies on the surface, else the surface's bottom row.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Environment.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "platform/wayland/CursorRectangle.h"

namespace {

using platform::Rect;
using platform::wayland::cursorRectangleFor;

class CursorRectangleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Environment::current().reset(std::make_shared<platform::ManualClock>());
  }
  void TearDown() override {
    platform::Environment::current().reset(std::make_shared<platform::ManualClock>());
  }

  const Rect surface{0, 0, 720, 1210};
  const Rect bottomRow{0, 1209, 720, 1};
};

TEST_F(CursorRectangleTest, TheEnginesFieldRectangleWinsOverTheInputsFrame) {
  auto window = std::make_shared<platform::Window>(surface);
  auto field = std::make_shared<platform::TextField>(Rect{-10000, 0, 100, 30});
  window->addSubview(field);
  EXPECT_EQ(cursorRectangleFor(*field, surface), bottomRow) << "an input off the surface";

  field->setFrame({10, 20, 100, 30});
  EXPECT_EQ(cursorRectangleFor(*field, surface), (Rect{10, 20, 100, 30})) << "on the surface";

  field->setFieldRect(Rect{40, 300, 200, 44});
  EXPECT_EQ(cursorRectangleFor(*field, surface), (Rect{40, 300, 200, 44}));
  field->setFieldRect(std::nullopt);
  EXPECT_EQ(cursorRectangleFor(*field, surface), (Rect{10, 20, 100, 30}));
}

TEST_F(CursorRectangleTest, AnInputOutsideAnyWindowPointsAtTheBottomRow) {
  platform::TextField field(Rect{10, 20, 100, 30});
  EXPECT_EQ(cursorRectangleFor(field, surface), bottomRow);
  field.setFieldRect(Rect{40, 300, 200, 44});
  EXPECT_EQ(cursorRectangleFor(field, surface), (Rect{40, 300, 200, 44}));
}

}  // namespace
