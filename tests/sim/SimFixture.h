#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "platform/sim/KeyboardNotificationRecorder.h"
#include "platform/sim/SimulatedDevice.h"

namespace sim_test {

// One should-change question as the delegate heard it.
struct Question {
  std::string input;
  platform::Range range;
  std::u16string replacement;
  friend bool operator==(const Question&, const Question&) = default;
};

inline void PrintTo(const Question& q, std::ostream* os) {
  *os << q.input << " {" << q.range.location << ", " << q.range.length << "} ";
  for (char16_t unit : q.replacement) *os << "\\u" << std::hex << int(unit) << std::dec;
}

// Hears everything that a text field and a text view tell their delegates, and the keyboard
// notifications, in one sequence, so that tests can check their relative order.
class EventLog : public platform::TextFieldDelegate, public platform::TextViewDelegate {
 public:
  std::vector<std::string> events;
  std::vector<Question> questions;

  void observeKeyboard() {
    token_ = platform::Environment::current().notificationCenter().addObserver(
        "", [this](const platform::Notification& n) { events.push_back(n.name); });
  }
  void stopObserving() {
    platform::Environment::current().notificationCenter().removeObserver(token_);
  }
  void clear() {
    events.clear();
    questions.clear();
  }

  bool shouldChangeCharactersInRange(platform::TextField&, platform::Range range,
                                     const std::u16string& replacement) override {
    return ask("field", range, replacement);
  }
  void textFieldDidBeginEditing(platform::TextField&) override { events.push_back("field begin"); }
  void textFieldDidEndEditing(platform::TextField&) override { events.push_back("field end"); }

  bool shouldChangeTextInRange(platform::TextView&, platform::Range range,
                               const std::u16string& replacement) override {
    return ask("view", range, replacement);
  }
  void textViewDidChange(platform::TextView&) override { events.push_back("view changed"); }
  void textViewDidBeginEditing(platform::TextView&) override { events.push_back("view begin"); }
  void textViewDidEndEditing(platform::TextView&) override { events.push_back("view end"); }

 private:
  platform::NotificationCenter::Token token_ = 0;

  bool ask(const std::string& input, platform::Range range, const std::u16string& replacement) {
    events.push_back(input + " should-change");
    questions.push_back({input, range, replacement});
    return true;
  }
};

// A fresh phone with a text field and a text view in its key window, both told to `log_`.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override { start(platform::sim::DeviceProfile::phone()); }

  // The views outlive the test in the Environment's key window: they must not call back into it.
  void TearDown() override {
    field_->setDelegate(nullptr);
    view_->setDelegate(nullptr);
    log_.stopObserving();
  }

  void start(const platform::sim::DeviceProfile& profile) {
    recorder_.reset();
    device_ = platform::sim::SimulatedDevice::reset(profile);
    field_ = std::make_shared<platform::TextField>(platform::Rect{0, 0, 200, 40});
    view_ = std::make_shared<platform::TextView>(platform::Rect{0, 50, 200, 40});
    field_->setDelegate(&log_);
    view_->setDelegate(&log_);
    field_->addTarget(platform::ControlEvent::EditingChanged,
                      [this](platform::TextField&) { log_.events.push_back("field changed"); });
    device_->window()->addSubview(field_);
    device_->window()->addSubview(view_);
    log_.clear();
    log_.observeKeyboard();
    recorder_ = std::make_unique<platform::sim::KeyboardNotificationRecorder>();
  }

  // Focuses `input` and lets the keyboard finish sliding in; forgets what that raised.
  void focusAndSettle(platform::TextInput& input) {
    input.becomeFirstResponder();
    device_->advance(1.0);
    log_.clear();
    recorder_->clear();
  }

  std::shared_ptr<platform::sim::SimulatedDevice> device_;
  std::shared_ptr<platform::TextField> field_;
  std::shared_ptr<platform::TextView> view_;
  EventLog log_;
  std::unique_ptr<platform::sim::KeyboardNotificationRecorder> recorder_;
};

}  // namespace sim_test
