// An engine whose callbacks throw: the update pump and the hardware-keyboard poll go on at their
// usual intervals, and each callback that threw is logged once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

using Lines = std::vector<std::string>;

// The recording engine's callbacks, wrapped: each is heard by the recorder first, then throws
// while its kind is armed. Main thread only, like the callbacks.
nkb::EngineCallbacks forwarded;

// Negative, so the countdown neither lowers it nor ever finds it at zero.
constexpr int kAlways = -1;
// Kind -> throws left (kAlways: every call).
std::map<std::string, int> armed;

// A kind that is not armed, or has used up its throws, returns quietly. The count goes down before
// the throw, since nothing after it would run: armed with 1, the first call throws and leaves 0,
// the second passes.
void heard(const std::string& kind) {
  const auto found = armed.find(kind);
  if (found == armed.end() || found->second == 0) return;
  if (found->second > 0) --found->second;
  throw std::runtime_error(kind + " failed inside the engine");
}

// The lambdas capture nothing, so they reach the recorder and the arming through the variables
// above, and `forwarded` must be filled before they are handed over. They are matched to the
// callbacks by position: several share a signature, so two swapped ones would still compile.
void initializeThrowing(const FakeEngine& engine) {
  forwarded = engine.callbacks();
  NKBNativeKeyboard::initialize({[](char* t, int32_t start, int32_t end) {
                                   forwarded.onTextEditUpdate(t, start, end);
                                   heard("text");
                                 },
                                 [](char* t, int32_t type) {
                                   forwarded.onAutofillUpdate(t, type);
                                   heard("autofill");
                                 },
                                 [] {
                                   forwarded.onKeyboardShow();
                                   heard("show");
                                 },
                                 [] {
                                   forwarded.onKeyboardHide();
                                   heard("hide");
                                 },
                                 [] {
                                   forwarded.onKeyboardDone();
                                   heard("done");
                                 },
                                 [] {
                                   forwarded.onKeyboardNext();
                                   heard("next");
                                 },
                                 [] {
                                   forwarded.onKeyboardCancel();
                                   heard("cancel");
                                 },
                                 [](int32_t code) {
                                   forwarded.onKeyboardDelete(code);
                                   heard("special");
                                 },
                                 [](uint64_t pixels) {
                                   forwarded.onKeyboardHeightChanged(pixels);
                                   heard("height");
                                 },
                                 [](bool connected) {
                                   forwarded.onHardwareKeyboardChanged(connected);
                                   heard("hardware");
                                 }});
}

std::string threwLine(const std::string& callback) {
  return callback + " threw; the bridge goes on without it";
}

class ThrowingEngine : public BridgeSession {
 protected:
  void SetUp() override { startThrowing({}); }
  // The arming is a global and would outlive the fixture into the next test.
  void TearDown() override { armed.clear(); }

  // Begins a new session, in place of BridgeSession::SetUp: the arming is set before the callbacks
  // are handed over, and the pump starts last. Each session logs a throwing callback afresh, but
  // `engine_` is kept, so a case must take its calls() before the next begins.
  void startThrowing(std::map<std::string, int> arming) {
    device_ = platform::sim::SimulatedDevice::reset(platform::sim::DeviceProfile::phone());
    armed = std::move(arming);
    initializeThrowing(engine_);
    bridge().enableUpdates();
  }

  // Shows, then hides, checking that each request is taken within a pump period or so.
  void showAndHide() {
    // Expects the bridge Hidden, or the first check would hold with no request taken, and leaves
    // it Hidden, so two runs can follow each other.
    show(u"abc", "{}");
    advance(0.15);
    EXPECT_NE(bridge().state(), KeyboardState::Hidden) << "the show was taken at the next pass";
    advance(1.0);
    EXPECT_EQ(bridge().state(), KeyboardState::Visible);
    bridge().hideKeyboard();
    advance(0.15);
    EXPECT_NE(bridge().state(), KeyboardState::Visible) << "the hide was taken at the next pass";
    advance(1.0);
    EXPECT_EQ(bridge().state(), KeyboardState::Hidden);
  }
};

TEST_F(ThrowingEngine, ThePumpGoesOnPastAThrowingCallback) {
  struct Case {
    std::string kind, callback;
    int throws;
  };
  const Case cases[] = {
      {"show", "onKeyboardShow", 1},
      {"show", "onKeyboardShow", kAlways},
      {"hide", "onKeyboardHide", 1},
      {"hide", "onKeyboardHide", kAlways},
      {"height", "onKeyboardHeightChanged", 1},
      {"height", "onKeyboardHeightChanged", kAlways},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + (c.throws == kAlways ? " always" : " once"));
    startThrowing({{c.kind, c.throws}});
    showAndHide();
    // The second run shows that the pump outlived the throws of the first. Armed with kAlways,
    // `height` throws four times over both runs, yet one line is logged.
    showAndHide();
    EXPECT_EQ(calls(), (Calls{"show", "height:873", "hide", "height:0", "show", "height:873",
                              "hide", "height:0"}))
        << "every later pass still ran and the engine heard it";
    EXPECT_TRUE(bridge().updatesEnabled());
    EXPECT_EQ(device().takeLogLines(), Lines{threwLine(c.callback)});
  }
}

TEST_F(ThrowingEngine, ThePollGoesOnPastAThrowingCallback) {
  for (const int throws : {1, kAlways}) {
    SCOPED_TRACE(throws);
    startThrowing({{"hardware", throws}});
    bridge().enableHardwareKeyboardUpdates();
    // Puts each later switch of the keyboard just after a poll. With polls at 3, 6 and 9 s from
    // the start, the clock stands at 3.1, then 5.9 with nothing to hear, then 6.1 and 9.1.
    advance(0.1);
    device().setHardwareKeyboard(true);
    advance(3.0);
    EXPECT_EQ(calls(), (Calls{"hardware:1"}));
    device().setHardwareKeyboard(false);
    advance(2.8);
    EXPECT_TRUE(calls().empty()) << "the poll keeps its 3 s period";
    advance(0.2);
    EXPECT_EQ(calls(), (Calls{"hardware:0"}));
    device().setHardwareKeyboard(true);
    advance(3.0);
    EXPECT_EQ(calls(), (Calls{"hardware:1"}));
    EXPECT_TRUE(bridge().hardwareKeyboardUpdatesEnabled());
    EXPECT_EQ(device().takeLogLines(), Lines{threwLine("onHardwareKeyboardChanged")});
  }
}

TEST_F(ThrowingEngine, ConcurrencyCommandsFromOtherThreadsWhileCallbacksThrow) {
  startThrowing({{"show", kAlways}, {"hide", kAlways}, {"height", kAlways}, {"text", kAlways}});
  std::atomic<int> finished{0};
  std::vector<std::thread> engineThreads;
  for (int t = 0; t < 3; ++t) {
    engineThreads.emplace_back([&finished, t] {
      const auto bridge = NKBNativeKeyboard::getInstance();
      for (int i = 0; i < 500; ++i) {
        if (t == 0) bridge->showKeyboard(u"abc", 3, 3, u"{}");
        if (t == 1) bridge->hideKeyboard();
        if (t == 2) bridge->updateTextEdit(u"xyz", 1, 1);
        std::this_thread::yield();
      }
      ++finished;
    });
  }
  // The callbacks run on this thread, so it keeps typing and advancing the clock while the
  // commands arrive. How many rounds that takes differs from run to run, so the calls heard here
  // are not compared.
  while (finished.load() < 3) {
    device().type(u"q");
    advance(0.1);
  }
  for (auto& thread : engineThreads) thread.join();
  // Which command came last is unknown, so a hide and time to finish it bring the bridge to
  // Hidden, as showAndHide needs, and the calls so far are dropped.
  bridge().hideKeyboard();
  advance(3.0);
  calls();
  showAndHide();
  EXPECT_EQ(calls(), (Calls{"show", "height:873", "hide", "height:0"}));
  EXPECT_EQ(engine_.offThreadCalls(), 0);
  auto log = device().takeLogLines();
  // The order of the first throws depends on the race, so the lines are compared sorted.
  // std::remove keeps the order of the rest, so `once` must be listed alphabetically.
  std::sort(log.begin(), log.end());
  const Lines once{threwLine("onKeyboardHeightChanged"), threwLine("onKeyboardHide"),
                   threwLine("onKeyboardShow")};
  // The user's typing may or may not have reached the engine between the requests; once at most.
  const auto typed = std::remove(log.begin(), log.end(), threwLine("onTextEditUpdate"));
  EXPECT_LE(log.end() - typed, 1);
  log.erase(typed, log.end());
  EXPECT_EQ(log, once);
}

}  // namespace
}  // namespace bridge_test
