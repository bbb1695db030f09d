// Engine threads that issue commands while the main thread creates (or re-creates) the bridge
// only ever see a whole bridge.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

TEST_F(BridgeSession, InitializeConcurrencyCommandsFromOtherThreadsSeeAWholeBridge) {
  std::atomic<int> finished{0};
  std::vector<std::thread> engineThreads;
  for (int t = 0; t < 3; ++t) {
    engineThreads.emplace_back([&finished, t] {
      for (int i = 0; i < 2000; ++i) {
        std::this_thread::yield();
        if (auto bridge = NKBNativeKeyboard::getInstance()) {
          if (t == 0) bridge->showKeyboard(u"abc", 3, 3, u"{}");
          if (t == 1) bridge->hideKeyboard();
          if (t == 2) bridge->updateTextEdit(u"xyz", 1, 1);
        }
      }
      ++finished;
    });
  }
  while (finished.load() < 3) {
    initializeBridge(engine_);
    bridge().enableUpdates();
    advance(0.2);
  }
  for (auto& thread : engineThreads) thread.join();
  advance(1.0);
  EXPECT_EQ(engine_.offThreadCalls(), 0);
  EXPECT_EQ(device().window()->subviews().size(), 5u) << "replaced bridges took their views away";
}

}  // namespace
}  // namespace bridge_test
