#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Recorder.h"
#include "platform/Environment.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/Window.h"

namespace platform_test {

// A fresh platform with a key window holding a text field and a text view, both watched by a
// recorder that also stands in as the keyboard host.
class TextInputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    env().reset(std::make_shared<platform::ManualClock>());
    env().application().setKeyWindow(window);
    env().setKeyboardHost(recorder);
    window->addSubview(field);
    window->addSubview(view);
    recorder->watch(*field, "field");
    recorder->watch(*view, "view");
  }
  void TearDown() override { env().reset(std::make_shared<platform::ManualClock>()); }

  static platform::Environment& env() { return platform::Environment::current(); }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::shared_ptr<platform::Window> window =
      std::make_shared<platform::Window>(platform::Rect{0, 0, 390, 844});
  std::shared_ptr<platform::TextField> field =
      std::make_shared<platform::TextField>(platform::Rect{-500, 0, 250, 50});
  std::shared_ptr<platform::TextView> view =
      std::make_shared<platform::TextView>(platform::Rect{-500, -50, 250, 50});
};

}  // namespace platform_test
