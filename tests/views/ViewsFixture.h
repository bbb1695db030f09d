#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "keyboard/views/NKBMultilineView.h"
#include "keyboard/views/NKBSingleLineView.h"
#include "platform/Environment.h"
#include "platform/KeyboardHost.h"
#include "platform/Window.h"

namespace views_test {

// Stands where the bridge stands: delegate of both views (platform delegates and the views' own),
// target of the text field's editing-changed action, and keyboard host. Writes every call down.
class Listener : public platform::TextFieldDelegate,
                 public platform::TextViewDelegate,
                 public NKBSingleLineViewDelegate,
                 public NKBMultilineViewDelegate,
                 public platform::KeyboardHost {
 public:
  std::vector<std::string> lines;
  std::vector<std::uint64_t> hashesSeen;

  bool shouldChangeCharactersInRange(platform::TextField& field, platform::Range,
                                     const std::u16string&) override {
    hashesSeen.push_back(field.hash());
    lines.push_back("should");
    return true;
  }
  bool shouldChangeTextInRange(platform::TextView& view, platform::Range,
                               const std::u16string&) override {
    hashesSeen.push_back(view.hash());
    lines.push_back("should");
    return true;
  }
  void textViewDidChange(platform::TextView&) override { lines.push_back("changed"); }
  void textFieldDidBeginEditing(platform::TextField&) override { lines.push_back("begin"); }
  void textFieldDidEndEditing(platform::TextField&) override { lines.push_back("end"); }
  void textViewDidBeginEditing(platform::TextView&) override { lines.push_back("begin"); }
  void textViewDidEndEditing(platform::TextView&) override { lines.push_back("end"); }
  // One implementation answers both view delegates, as the bridge's does.
  void textFieldDidDelete() override { lines.push_back("delete"); }
  void firstResponderChanged(platform::TextInput*, platform::TextInput*) override {
    lines.push_back("focus");
  }
  void inputViewsReloaded(platform::TextInput&) override { lines.push_back("reload"); }

  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// The two hidden views in a key window, wired to a listener the way the bridge wires them.
class ViewsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    env().reset(std::make_shared<platform::ManualClock>());
    env().application().setKeyWindow(window);
    env().setKeyboardHost(listener);
    single->setDelegate(listener.get());
    single->setMyDelegate(listener.get());
    single->addTarget(platform::ControlEvent::EditingChanged,
                      [this](platform::TextField&) { listener->lines.push_back("changed"); });
    multi->setDelegate(listener.get());
    multi->setMyDelegate(listener.get());
    window->addSubview(single);
    window->addSubview(multi);
  }
  void TearDown() override { env().reset(std::make_shared<platform::ManualClock>()); }
  static platform::Environment& env() { return platform::Environment::current(); }

  // Each view both as the bridge sees it and as the platform's text input it is.
  struct Under {
    const char* name;
    NKBInputView* view;
    platform::TextInput* input;
  };
  std::vector<Under> both() {
    return {{"single-line", single.get(), single.get()}, {"multi-line", multi.get(), multi.get()}};
  }

  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<platform::Window> window =
      std::make_shared<platform::Window>(platform::Rect{0, 0, 390, 844});
  std::shared_ptr<NKBSingleLineView> single =
      std::make_shared<NKBSingleLineView>(platform::Rect{-500, 0, 250, 50});
  std::shared_ptr<NKBMultilineView> multi =
      std::make_shared<NKBMultilineView>(platform::Rect{-500, -50, 250, 50});
};

}  // namespace views_test
