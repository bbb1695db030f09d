/*
 * Checks that each relay of NKBUnityCallback calls the engine function it belongs to, with its
 * arguments converted for the C boundary. Plain recorder functions stand in for the engine and
 * write what they receive into one shared record, which the fixture clears before each test. Text
 * arrives as a heap buffer that the receiver owns, so the recorders keep the pointers and the
 * fixture frees them afterwards.
 */
#include "keyboard/engine/NKBUnityCallback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One recording per process is enough: the relays run on the test's thread.
struct Recorded {
  // One entry per callback in order of arrival; a null text is written as <null> to tell it from
  // an empty one.
  std::vector<std::string> calls;
  std::vector<char*> buffers;
};
// The callbacks take no context argument, so they can reach the record just through a global.
Recorded recorded;

void textEditUpdate(char* text, int32_t start, int32_t end) {
  recorded.buffers.push_back(text);
  recorded.calls.push_back("text:" + std::string(text ? text : "<null>") + ":" +
                           std::to_string(start) + ":" + std::to_string(end));
}
void autofillUpdate(char* text, int32_t type) {
  recorded.buffers.push_back(text);
  recorded.calls.push_back("autofill:" + std::string(text ? text : "<null>") + ":" +
                           std::to_string(type));
}
void show() {
  recorded.calls.push_back("show");
}
void hide() {
  recorded.calls.push_back("hide");
}
void done() {
  recorded.calls.push_back("done");
}
void next() {
  recorded.calls.push_back("next");
}
void cancel() {
  recorded.calls.push_back("cancel");
}
void special(int32_t code) {
  recorded.calls.push_back("special:" + std::to_string(code));
}
void height(uint64_t pixels) {
  recorded.calls.push_back("height:" + std::to_string(pixels));
}
void hardware(bool connected) {
  // Exactly 0 or 1 crosses the boundary.
  recorded.calls.push_back("hardware:" + std::to_string(static_cast<int>(connected)));
}

class NKBUnityCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override { recorded = {}; }
  // The buffers must be released here, before the next SetUp drops the pointers. A recorded null
  // is harmless to std::free.
  void TearDown() override {
    for (char* buffer : recorded.buffers) std::free(buffer);
  }
  const CallbackGuard guard_;
};

// Show, hide, done, next and cancel share one signature, so a mix-up among them would compile;
// their distinct entries expose it. The text has 3 UTF-16 units but 4 UTF-8 bytes, and the
// selection end stays 3.
TEST_F(NKBUnityCallbackTest, EachRelayReachesItsOwnCallback) {
  const NKBUnityCallback callback(
      {textEditUpdate, autofillUpdate, show, hide, done, next, cancel, special, height, hardware},
      guard_);
  callback.onTextEditUpdate(u"ab\u00e9", 1, 3);
  callback.onAutofillUpdate(u"user", 1);
  callback.onKeyboardShow();
  callback.onKeyboardHide();
  callback.onKeyboardDone();
  callback.onKeyboardNext();
  callback.onKeyboardCancel();
  callback.onSpecialKeyPressed(1);
  callback.onKeyboardHeightChanged(873);
  callback.onHardwareKeyboardChanged(true);
  callback.onHardwareKeyboardChanged(false);
  EXPECT_EQ(recorded.calls,
            (std::vector<std::string>{"text:ab\xC3\xA9:1:3", "autofill:user:1", "show", "hide",
                                      "done", "next", "cancel", "special:1", "height:873",
                                      "hardware:1", "hardware:0"}));
}

// Both buffers stay allocated until TearDown, so different addresses prove two allocations; one
// shared buffer would be freed twice.
TEST_F(NKBUnityCallbackTest, EveryTextRelayHandsOverAFreshBuffer) {
  const NKBUnityCallback callback(
      {textEditUpdate, autofillUpdate, show, hide, done, next, cancel, special, height, hardware},
      guard_);
  callback.onTextEditUpdate(u"same", 0, 0);
  callback.onTextEditUpdate(u"same", 0, 0);
  ASSERT_EQ(recorded.buffers.size(), 2u);
  EXPECT_NE(recorded.buffers[0], recorded.buffers[1]);
  EXPECT_STREQ(recorded.buffers[0], recorded.buffers[1]);
}

TEST_F(NKBUnityCallbackTest, AnAbsentTextArrivesAsNull) {
  const NKBUnityCallback callback(
      {textEditUpdate, autofillUpdate, show, hide, done, next, cancel, special, height, hardware},
      guard_);
  callback.onTextEditUpdate(std::nullopt, 0, 0);
  callback.onAutofillUpdate(std::nullopt, 2);
  EXPECT_EQ(recorded.calls, (std::vector<std::string>{"text:<null>:0:0", "autofill:<null>:2"}));
}

// Value initialisation leaves the function pointers null. The recorders are not connected, so the
// test rests mainly on all ten relays returning without a call through null.
TEST_F(NKBUnityCallbackTest, NullCallbacksAreSkipped) {
  const NKBUnityCallback callback(nkb::EngineCallbacks{}, guard_);
  callback.onTextEditUpdate(u"x", 0, 1);
  callback.onAutofillUpdate(u"x", 1);
  callback.onKeyboardShow();
  callback.onKeyboardHide();
  callback.onKeyboardDone();
  callback.onKeyboardNext();
  callback.onKeyboardCancel();
  callback.onSpecialKeyPressed(1);
  callback.onKeyboardHeightChanged(1);
  callback.onHardwareKeyboardChanged(true);
  EXPECT_TRUE(recorded.calls.empty());
}

}  // namespace
