// Engine threads issue commands while the main thread runs the pump: every request is taken,
// the newest text update wins, and every callback is entered on the main thread.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/api/ApiSession.h"

namespace api_test {
namespace {

using ApiConcurrency = ApiSession;

constexpr int kThreads = 4;
constexpr int kRounds = 200;

TEST_F(ApiConcurrency, ManyThreadsIssueCommandsWhileThePumpRuns) {
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop variable changes; the counter is
    // captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([t, &finished] {
      const std::string text = "thread " + std::to_string(t);
      const auto length = static_cast<int32_t>(text.size());
      for (int round = 0; round < kRounds; ++round) {
        EXPECT_TRUE(nkb_hasInstance());
        nkb_showKeyboard(text.c_str(), length, length, "{\"characterValidation\":0}");
        nkb_updateTextEdit(text.c_str(), 0, length);
        // With 200 rounds, each thread asks for 20 text edit updates and 8 restores among its
        // shows and hides.
        if (round % 10 == 0) nkb_requestTextEditUpdate();
        if (round % 25 == 0) nkb_restoreKeyboard();
        nkb_hideKeyboard();
        nkb_sim_uptime();
      }
      // Counted only after the thread's last command, so the loop below keeps pumping as long as
      // commands can still arrive.
      ++finished;
    });
  }
  while (finished < kThreads) nkb_sim_advance(0.1);
  for (auto& thread : threads) thread.join();

  // Settle, then the main thread's own requests decide the outcome.
  nkb_sim_advance(5);
  // Drops the callbacks caused by the threads, so that the "show" looked for below can only come
  // from the main thread's own request.
  engine_.take();
  nkb_showKeyboard("last", 4, 4, "{}");
  nkb_updateTextEdit("final", 5, 5);
  nkb_sim_advance(2);
  auto state = snapshot();
  EXPECT_EQ(state["state"], "Visible");
  EXPECT_EQ(state["currentView"]["text"], "final");
  auto calls = engine_.take();
  // Searches for the line instead of comparing the whole list, because other callbacks may be
  // recorded along with it.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "show"), calls.end());

  nkb_hideKeyboard();
  nkb_sim_advance(2);
  EXPECT_EQ(snapshot()["state"], "Hidden");
  calls = engine_.take();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "hide"), calls.end());
  EXPECT_EQ(engine_.offThreadCalls(), 0);
}

TEST_F(ApiConcurrency, SimulatedUserAndEngineUpdatesInterleave) {
  showAndSettle("", "{}");
  // Uses only the C interface and no fixture members; the typing and the pump stay on the main
  // thread.
  std::thread engineThread([] {
    for (int round = 0; round < kRounds; ++round) nkb_updateTextEdit("engine", 6, 6);
  });
  for (int round = 0; round < kRounds; ++round) {
    nkb_sim_type("u");
    nkb_sim_advance(0.1);
  }
  engineThread.join();
  // Issued after the join, so it is newer than every "engine" update, including one the pump has
  // not taken yet. Before the join the final text would depend on timing.
  nkb_updateTextEdit("done", 4, 4);
  nkb_sim_advance(0.5);
  EXPECT_EQ(snapshot()["currentView"]["text"], "done");
  // Checked last, so the count covers the callbacks of the whole test.
  EXPECT_EQ(engine_.offThreadCalls(), 0);
}

}  // namespace
}  // namespace api_test
