// Random sessions, each drawn from a numbered generator: engine commands from the engine's thread
// and the main thread, user actions and clock advances, with the session's invariants (the ones
// the session fuzzer holds too) checked after every step and at rest after each session.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "tests/bridge/BridgeSession.h"
#include "tests/support/SessionInvariants.h"

namespace bridge_test {
namespace {

const char* const kConfigurations[] = {
    "{}",
    R"({"characterValidation":1,"characterLimit":4})",
    R"({"characterValidation":5,"keyboardType":6})",
    R"({"lineType":1,"characterValidation":7})",
    R"({"lineType":2,"emojisAllowed":true})",
    R"({"autofillType":1})",
    R"({"autofillType":2,"secure":true})",
    R"({"characterValidation":8,"characterValidatorJSON":"{\"rules\":[]}"})",
    "not json",
};
// What an input method marks: kana, kanji, an emoji among letters, more than some limits allow.
const std::u16string kMarkedTexts[] = {u"\u304B", u"\u304B\u306A", u"\u4EEE\u540D", u"\U0001F600x",
                                       u"abcdef"};
const std::u16string kTexts[] = {u"",           u"a",          u"12",          u"x@y.z",
                                 u"h\u00e9llo", u"\U0001F600", u"line\nbreak", u"1.2.3.4"};

class RandomSessionConcurrency : public BridgeSession {
 protected:
  SessionInvariants invariants_{engine_};
  // Whether the sessions draw input-method compositions too, with the extended callbacks set.
  bool compositions_ = false;
  // Whether the engine takes its text edits as deltas, applied to its own copy.
  bool deltas_ = false;

  void onEngineThread(bool elsewhere, const std::function<void()>& command) {
    if (elsewhere) {
      std::thread(command).join();
    } else {
      command();
    }
  }

  void step(std::mt19937& random) {
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const bool elsewhere = pick(2) == 0;
    // Without compositions the draws are those the sessions have always made.
    switch (pick(compositions_ ? 15 : 12)) {
      case 0: {
        const auto& text = kTexts[pick(std::size(kTexts))];
        const std::string json = kConfigurations[pick(std::size(kConfigurations))];
        const auto length = static_cast<std::int32_t>(text.size());
        onEngineThread(elsewhere, [&] {
          bridge().showKeyboard(text, length, length, std::u16string(json.begin(), json.end()));
        });
        engine_.sent(text);
        invariants_.engineShowed(text, length, length);
        break;
      }
      case 1:
        onEngineThread(elsewhere, [&] { bridge().hideKeyboard(); });
        invariants_.engineHid();
        break;
      case 2: {
        const auto& text = kTexts[pick(std::size(kTexts))];
        onEngineThread(elsewhere, [&] { bridge().updateTextEdit(text, 0, 0); });
        engine_.sent(text);
        invariants_.engineUpdated(text, 0, 0);
        break;
      }
      case 3:
      case 4:
        invariants_.userEdits([&] { device().type(pick(2) ? u"a1" : u"@.\U0001F600"); });
        break;
      case 5:
        invariants_.userEdits([&] { device().pressDelete(); });
        break;
      case 6:
        invariants_.userEdits([&] { device().pressReturn(); });
        break;
      case 7:
        // A hardware keyboard leaves no soft keyboard with a dismiss key to press.
        if (!device().keyboard().hardwareKeyboardAttached()) device().dismissKeyboard();
        break;
      case 8:
        device().setHardwareKeyboard(pick(4) == 0);
        break;

      case 12: {
        const auto& text = kMarkedTexts[pick(std::size(kMarkedTexts))];
        const auto end = static_cast<std::int32_t>(text.size());
        invariants_.userEdits([&] { device().setMarkedText(text, pick(2) ? end : 0, end); });
        break;
      }
      case 13:
        invariants_.userEdits([&] { device().unmarkText(); });
        break;
      case 14:
        invariants_.userEdits([&] { device().setMarkedText(u"", 0, 0); });
        break;
      default:
        advance(0.05 * (1 + pick(20)));
        break;
    }
    invariants_.followCallbacks();
    invariants_.noteHideRequestTaken();
    reportProblems();
  }

  void reportProblems() {
    for (const auto& problem : invariants_.takeProblems()) ADD_FAILURE() << problem;
    for (const auto& problem : engine_.takeCopyProblems()) ADD_FAILURE() << problem;
  }

  void runSessions(unsigned sessions) {
    for (unsigned session = 1; session <= sessions; ++session) {
      SCOPED_TRACE("session " + std::to_string(session));
      start(platform::sim::DeviceProfile::phone());
      if (compositions_) {
        const nkb_ExtendedCallbacks callbacks =
            deltas_ ? FakeEngine::deltaCallbacks() : FakeEngine::extendedCallbacks();
        bridge().setExtendedCallbacks(&callbacks);
      }
      engine_.sent(u"");
      // Every text edit, whole or a delta, leaves the engine holding what the view holds.
      engine_.checkCopyAgainst([this] { return bridge().currentView()->getText(); });
      invariants_.begin();
      if (session % 3 == 0) bridge().enableHardwareKeyboardUpdates();
      std::mt19937 random(session);
      for (int i = 0; i < 150 && !HasFatalFailure(); ++i) {
        step(random);
        invariants_.checkTextsAgree();
        reportProblems();
      }
      // Past every time-out: the bridge, the keyboard and the engine agree at rest.
      advance(5.0);
      invariants_.checkQuietPoint();
      reportProblems();
      // Past every time-out: the bridge, the keyboard and the engine agree at rest.
      advance(5.0);
      invariants_.checkQuietPoint();
      reportProblems();
      EXPECT_EQ(engine_.offThreadCalls(), 0) << "every callback arrives on the main thread";
      if (HasFailure()) break;
    }
    EXPECT_GT(invariants_.comparisons(), 500) << invariants_.comparisons();
  }
};

TEST_F(RandomSessionConcurrency, InvariantsHoldOverManyRandomSessions) {
  runSessions(60);
}

TEST_F(RandomSessionConcurrency, InvariantsHoldWithInputMethodCompositions) {
  compositions_ = true;
  runSessions(100);
  EXPECT_GT(invariants_.compositionUpdates(), 100)
      << "the sessions must compose, or the check proves nothing";
}

TEST_F(RandomSessionConcurrency, EngineCopyFollowsTheViewThroughDeltas) {
  compositions_ = deltas_ = true;
  runSessions(100);
  EXPECT_GT(invariants_.compositionUpdates(), 100)
      << "the sessions must compose, or the check proves nothing";
}

}  // namespace
}  // namespace bridge_test
