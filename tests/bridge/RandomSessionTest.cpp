// Random sessions, each drawn from a numbered generator: engine commands from the engine's thread
// and the main thread, user actions and clock advances, with the session's invariants checked
// after every step.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "keyboard/engine/UnityStringExchange.h"
#include "platform/Environment.h"
#include "tests/bridge/BridgeSession.h"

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
  // What the engine believes its field holds: what it last sent or last received.
  std::string engineText_;
  // A user edit that the bridge could not relay yet (a request was in progress): the engine
  // learns of it with the next relayed edit.
  bool unrelayedEdit_ = false;
  // The engine sent a show, and then received a user edit before the pump took the show: that
  // edit was the previous field's, and the show then replaces the view's text, so the engine's
  // last text is not the view's until its next update or show. (An update the user's edits
  // overtake is no such race: once applied, the bridge tells the engine what the view holds.)
  bool showSent_ = false;
  bool raced_ = false;
  // An onKeyboardShow has come and no onKeyboardHide or onKeyboardCancel since.
  bool showOpen_ = false;
  // The pump has taken a hide request since that show (and no show request after it in the
  // same pass, which would supersede it): a hide or cancel must come before the next show.
  bool hideRequestedSinceShow_ = false;
  std::size_t callbacksSeen_ = 0;
  // How often the texts were compared: the sessions must reach quiet points, or the check
  // would prove nothing.
  int comparisons_ = 0;
  // Whether the sessions draw input-method compositions too, with the extended callbacks set.
  bool compositions_ = false;
  // Whether the engine takes its text edits as deltas, applied to its own copy.
  bool deltas_ = false;
  // The last text-edit callback, which each composition update follows at once.
  std::string lastTextCall_;
  int compositionUpdates_ = 0;

  static std::string utf8(const std::u16string& text) {
    char* buffer = nkb::toUnityString(text);
    std::string copy(buffer);
    std::free(buffer);
    return copy;
  }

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
        onEngineThread(elsewhere, [&] {
          const auto length = static_cast<std::int32_t>(text.size());
          bridge().showKeyboard(text, length, length, std::u16string(json.begin(), json.end()));
        });
        engine_.sent(text);
        engineText_ = utf8(text);
        unrelayedEdit_ = false;
        // (Modelled in the sessions with compositions, whose draws reach that case.)
        showSent_ = compositions_;
        raced_ = false;
        break;
      }
      case 1:
        onEngineThread(elsewhere, [&] { bridge().hideKeyboard(); });
        break;
      case 2: {
        const auto& text = kTexts[pick(std::size(kTexts))];
        onEngineThread(elsewhere, [&] { bridge().updateTextEdit(text, 0, 0); });
        engine_.sent(text);
        engineText_ = utf8(text);
        // A text equal to the one the bridge last agreed on only moves the selection: an edit it
        // could not relay stays in the view. (Modelled in the sessions with compositions, whose
        // draws reach that case.)
        unrelayedEdit_ = compositions_ && unrelayedEdit_ && bridge().lastText() &&
                         utf8(*bridge().lastText()) == engineText_;
        raced_ = false;
        break;
      }
      case 3:
      case 4:
        userEdit([&] { return device().type(pick(2) ? u"a1" : u"@.\U0001F600"); });
        break;
      case 5:
        userEdit([&] { return device().pressDelete(); });
        break;
      case 6:
        userEdit([&] { return device().pressReturn(); });
        break;
      case 7:
        device().dismissKeyboard();
        break;
      case 8:
        device().setHardwareKeyboard(pick(4) == 0);
        break;

      case 12: {
        const auto& text = kMarkedTexts[pick(std::size(kMarkedTexts))];
        const auto end = static_cast<std::int32_t>(text.size());
        userEdit([&] { return device().setMarkedText(text, pick(2) ? end : 0, end); });
        break;
      }
      case 13:
        userEdit([&] { return device().unmarkText(); });
        break;
      case 14:
        userEdit([&] { return device().setMarkedText(u"", 0, 0); });
        break;
      default:
        advance(0.05 * (1 + pick(20)));
        break;
    }
    followCallbacks();
    if (showOpen_ && bridge().state() == KeyboardState::PendingHide) hideRequestedSinceShow_ = true;
    for (const auto& problem : engine_.takeCopyProblems()) ADD_FAILURE() << problem;
  }

  void userEdit(const std::function<bool()>& edit) {
    const bool relayable = !bridge().currentEvent() && device().focusedInput() &&
                           device().focusedInput()->hash() == bridge().currentView()->getHashCode();
    const std::u16string before = device().focusedInput() ? device().focusedInput()->text() : u"";
    edit();
    const bool changed = device().focusedInput() && device().focusedInput()->text() != before;
    if (changed && !relayable) unrelayedEdit_ = true;
  }

  void followCallbacks() {
    const auto& all = engine_.calls();
    for (; callbacksSeen_ < all.size(); ++callbacksSeen_) {
      const std::string& call = all[callbacksSeen_];
      if (call == "show") {
        ASSERT_FALSE(showOpen_ && hideRequestedSinceShow_)
            << "a show after a hide request came without a hide or cancel between";
        showOpen_ = true;
        hideRequestedSinceShow_ = false;
      } else if (call == "hide" || call == "cancel") {
        showOpen_ = false;
        hideRequestedSinceShow_ = false;
      } else if (call.rfind("text:", 0) == 0) {
        engineText_ = engine_.lastText();
        unrelayedEdit_ = false;
        raced_ = raced_ || showSent_;
        lastTextCall_ = call;
      } else if (call.rfind("composition:", 0) == 0) {
        followCompositionUpdate(call);
      } else if (call.rfind("refused:", 0) == 0) {
        const std::string reason = call.substr(8);
        EXPECT_TRUE(reason == "1" || reason == "2" || reason == "3") << call;
      }
      if (call.rfind("text:", 0) != 0) lastTextCall_.clear();
    }
  }

  // An update during a composition repeats the text and selection of the text-edit callback just
  // before it. (Its end may follow an autofill callback, or come alone when the engine's update
  // ends it.)
  void followCompositionUpdate(const std::string& call) {
    ++compositionUpdates_;
    const bool ends = call.size() > 6 && call.compare(call.size() - 6, 6, ":-1:-1") == 0;
    if (ends) return;
    const std::string withoutRange = call.substr(0, call.rfind(':', call.rfind(':') - 1));
    EXPECT_EQ("text:" + withoutRange.substr(12), lastTextCall_) << call;
  }

  // The bridge composes exactly while its current view holds marked text.
  void checkComposition() {
    auto* current = dynamic_cast<platform::TextInput*>(bridge().currentView());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(bridge().composing(), current->markedTextRange().has_value());
  }

  void checkTextsAgree() {
    // Once nothing is queued or in progress, the engine and the focused view agree.
    if (bridge().state() != KeyboardState::Visible || bridge().currentEvent() || unrelayedEdit_) {
      return;
    }
    if (!platform::Environment::current().mainQueue().pendingCount()) return;
    advance(0.1);  // let the pump take what the engine sent
    followCallbacks();
    if (bridge().state() != KeyboardState::Visible || bridge().currentEvent() || unrelayedEdit_ ||
        raced_) {
      return;
    }
    ++comparisons_;
    EXPECT_EQ(utf8(bridge().currentView()->getText()), engineText_);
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
      engineText_.clear();
      lastTextCall_.clear();
      unrelayedEdit_ = showOpen_ = hideRequestedSinceShow_ = showSent_ = raced_ = false;
      callbacksSeen_ = engine_.calls().size();
      if (session % 3 == 0) bridge().enableHardwareKeyboardUpdates();
      std::mt19937 random(session);
      for (int i = 0; i < 150 && !HasFatalFailure(); ++i) {
        step(random);
        if (compositions_) checkComposition();
        checkTextsAgree();
      }
      EXPECT_EQ(engine_.offThreadCalls(), 0) << "every callback arrives on the main thread";
      if (HasFailure()) break;
    }
    EXPECT_GT(comparisons_, 500) << comparisons_;
  }
};

TEST_F(RandomSessionConcurrency, InvariantsHoldOverManyRandomSessions) {
  runSessions(60);
}

TEST_F(RandomSessionConcurrency, InvariantsHoldWithInputMethodCompositions) {
  compositions_ = true;
  runSessions(100);
  EXPECT_GT(compositionUpdates_, 100) << "the sessions must compose, or the check proves nothing";
}

TEST_F(RandomSessionConcurrency, EngineCopyFollowsTheViewThroughDeltas) {
  compositions_ = deltas_ = true;
  runSessions(100);
  EXPECT_GT(compositionUpdates_, 100) << "the sessions must compose, or the check proves nothing";
}

}  // namespace
}  // namespace bridge_test
