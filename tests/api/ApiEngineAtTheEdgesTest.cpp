// An engine that drives the bridge at its edges, through the C interface: callbacks that throw
// or replace the bridge, requests at awkward moments.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/api/ApiSession.h"

namespace api_test {
namespace {

using ApiEngineAtTheEdges = ApiSession;

// The player's text in an exception's message: it must never reach the log.
[[noreturn]] void throwWithThePlayersText() {
  throw std::runtime_error("hunter2");
}

bool logMentions(const Lines& log, const std::string& word) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.find(word) != std::string::npos; });
}

// Each extended callback throws on every call, first from a user's action, then inside a pump
// pass: it is logged once by its name, and the pump still carries out every later request.
TEST_F(ApiEngineAtTheEdges, AThrowingExtendedCallbackNeverStopsTheBridge) {
  struct Case {
    const char* callback;
    void (*set)(nkb_ExtendedCallbacks&);
    const char* configuration;
    // Makes the bridge call it from the user's action, and from a pump pass.
    std::function<void()> outsideThePump, insideThePump;
  };
  const auto typeWhileTheShowWaits = [](const char* text) {
    return [text] {
      nkb_showKeyboard("", 0, 0, "{\"characterValidation\":1}");
      nkb_sim_advance(0.1);  // taken: the keyboard is on its way
      nkb_sim_type(text);    // judged and relayed once it is up, in a pump pass
    };
  };
  const Case cases[] = {
      {"onTextEditDelta",
       [](nkb_ExtendedCallbacks& e) {
         e.onTextEditDelta = [](int32_t, int32_t, const char* replacement, int32_t, int32_t) {
           nkb_freeString(const_cast<char*>(replacement));  // the engine owns it
           throwWithThePlayersText();
         };
       },
       "{}", [] { nkb_sim_type("x"); }, typeWhileTheShowWaits("7")},
      {"onEditRefused",
       [](nkb_ExtendedCallbacks& e) {
         e.onEditRefused = [](int32_t) { throwWithThePlayersText(); };
       },
       "{\"characterLimit\":1}", [] { nkb_sim_type("xy"); }, typeWhileTheShowWaits("a")},
      {"onSelectionChanged",
       [](nkb_ExtendedCallbacks& e) {
         e.onSelectionChanged = [](int32_t, int32_t) { throwWithThePlayersText(); };
       },
       "{}", [] { nkb_sim_select(0, 0); },
       [] {
         nkb_showKeyboard("abc", 3, 3, "{}");
         nkb_sim_advance(0.1);
         nkb_sim_select(0, 1);  // told once the keyboard is up
       }},
      {"onCompositionUpdate",
       [](nkb_ExtendedCallbacks& e) {
         e.onCompositionUpdate = [](const char* text, int32_t, int32_t, int32_t, int32_t) {
           nkb_freeString(const_cast<char*>(text));
           throwWithThePlayersText();
         };
       },
       "{}", [] { nkb_sim_setMarkedText("\xE3\x81\x8B", 1, 1); },
       [] { nkb_showKeyboard("abc", 3, 3, "{}"); }},  // the show discards the marked text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callback);
    ASSERT_TRUE(nkb_sim_reset(nullptr));
    engine_.initialize();
    nkb_ExtendedCallbacks callbacks{};
    callbacks.size = sizeof callbacks;
    c.set(callbacks);
    nkb_setExtendedCallbacks(&callbacks);
    nkb_enableUpdates();
    showAndSettle("", c.configuration);

    c.outsideThePump();
    c.insideThePump();
    nkb_sim_advance(1.0);
    EXPECT_EQ(snapshot()["state"], "Visible");
    nkb_hideKeyboard();
    nkb_sim_advance(1.0);
    EXPECT_EQ(snapshot()["state"], "Hidden") << "the pump took the hide";
    nkb_enableUpdates();
    nkb_showKeyboard("abc", 3, 3, "{}");
    nkb_sim_advance(1.0);
    EXPECT_EQ(snapshot()["state"], "Visible") << "and the next show";
    EXPECT_EQ(snapshot()["currentView"]["text"], "abc");

    const Lines log = takeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         std::string(c.callback) + " threw; the bridge goes on without it"),
              1);
    EXPECT_FALSE(logMentions(log, "hunter2"));
    EXPECT_FALSE(logMentions(log, "failed")) << "no guard of the interface saw it";
  }
}

// The last text-edit line among `calls`, or none.
std::string lastTextEdit(const Lines& calls) {
  std::string last;
  for (const std::string& call : calls) {
    if (call.rfind("text:", 0) == 0) last = call;
  }
  return last;
}

// Once the engine has queued a show for its next field, the keys the user types into the view
// before the pump takes it are the previous field's: the show's text replaces them, and the
// engine never hears them, as a whole text or as a delta. A password stays in its field.
TEST_F(ApiEngineAtTheEdges, KeysTypedAsTheEngineMovesToAnotherFieldNeverReachIt) {
  for (const bool deltas : {false, true}) {
    SCOPED_TRACE(deltas ? "deltas" : "whole texts");
    ASSERT_TRUE(nkb_sim_reset(nullptr));
    engine_.initialize();
    const nkb_ExtendedCallbacks callbacks =
        deltas ? FakeEngine::deltaCallbacks() : FakeEngine::extendedCallbacks();
    nkb_setExtendedCallbacks(&callbacks);
    nkb_enableUpdates();

    showAndSettle("old", "{}");
    engine_.sent(u"old");
    nkb_showKeyboard("new", 3, 3, "{}");
    engine_.sent(u"new");
    ASSERT_TRUE(nkb_sim_type("x"));
    nkb_sim_advance(1.0);
    EXPECT_EQ(engine_.take(), Lines{"show"});
    EXPECT_EQ(snapshot()["currentView"]["text"], "new");
    ASSERT_TRUE(nkb_sim_type("y"));
    EXPECT_EQ(engine_.take(), Lines{"text:newy:4:4"}) << "the engine knows what the view holds";

    showAndSettle("", "{\"secure\":true}");
    engine_.sent(u"");
    ASSERT_TRUE(nkb_sim_type("hunt"));
    EXPECT_EQ(lastTextEdit(engine_.take()), "text:hunt:4:4");
    nkb_showKeyboard("", 0, 0, "{}");
    engine_.sent(u"");
    ASSERT_TRUE(nkb_sim_type("er2PW"));
    nkb_sim_advance(1.0);
    ASSERT_TRUE(nkb_sim_type("b"));
    EXPECT_EQ(engine_.take(), (Lines{"show", "text:b:1:1"}));
    EXPECT_EQ(snapshot()["currentView"]["text"], "b");
  }
}

// A hide between the engine's update and the user's key: the update is applied, and the engine,
// which heard the key's text after it sent the update, hears the view's text again before the
// hide; when the keyboard comes back, both hold the same text.
TEST_F(ApiEngineAtTheEdges, AnUpdateOvertakenByAKeyIsToldBackBeforeAHide) {
  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "then restored" : "then shown");
    ASSERT_TRUE(nkb_sim_reset(nullptr));
    engine_.initialize();
    nkb_enableUpdates();
    showAndSettle("Ann", "{}");
    nkb_updateTextEdit("", 0, 0);
    nkb_hideKeyboard();
    ASSERT_TRUE(nkb_sim_type("e"));
    nkb_sim_advance(2.0);
    restore ? nkb_restoreKeyboard() : nkb_showKeyboard("", 0, 0, "{}");
    nkb_sim_advance(2.0);
    const auto view = snapshot()["currentView"];
    EXPECT_EQ(view["text"], "");
    EXPECT_EQ(lastTextEdit(engine_.take()), "text::0:0");
  }
}

// A selection that the engine puts inside a character (between the halves of a surrogate pair,
// inside an emoji's modifiers or a flag, between a letter and its accent) moves to the nearest
// boundary, halfway to the character's start, for a show and an update alike: a key typed there
// never splits it.
TEST_F(ApiEngineAtTheEdges, ASelectionInsideACharacterMovesToItsNearestBoundary) {
  struct Case {
    const char* text;
    int32_t start, end;
    const char* typed;  // the view's text once X is typed
  };
  const Case cases[] = {
      {"a\U0001F600b", 2, 2, "aX\U0001F600b"},  // the pair's middle: halfway
      {"a\U0001F600b", 1, 2, "aX\U0001F600b"},  // a selection ending there
      {"a\U0001F600b", 2, 4, "aX"},             // and one starting there
      {"a\U0001F600b", 3, 2, "aXb"},            // reversed: it holds the pair whole
      {"\U0001F44D\U0001F3FD!", 3, 3, "\U0001F44D\U0001F3FDX!"},  // a skin tone, nearer its end
      {"\U0001F1EB\U0001F1F7", 1, 1, "X\U0001F1EB\U0001F1F7"},    // a flag, nearer its start
      {"e\u0301t\u00E9", 1, 1, "Xe\u0301t\u00E9"},                // a letter and its accent
      {"ab", 1, 1, "aXb"},                                        // between characters: as it is
  };
  for (const bool update : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(update ? "update " : "show ") + c.text + " " +
                   std::to_string(c.start) + "-" + std::to_string(c.end));
      if (update) {
        showAndSettle("", "{\"emojisAllowed\":true}");
        nkb_updateTextEdit(c.text, c.start, c.end);
        nkb_sim_advance(0.2);
      } else {
        showAndSettle(c.text, "{\"emojisAllowed\":true}");
        nkb_showKeyboard(c.text, c.start, c.end, "{\"emojisAllowed\":true}");
        nkb_sim_advance(1.0);
      }
      engine_.take();
      ASSERT_TRUE(nkb_sim_type("X"));
      EXPECT_EQ(snapshot()["currentView"]["text"], c.typed);
      const Lines heard = engine_.take();
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard.back().substr(0, heard.back().find(':', 5)), std::string("text:") + c.typed);
    }
  }
}

// Requests that bypass the queue (restore, the request for the text) and queued ones (show,
// hide), given before the pump takes any: the last one decides whether the keyboard is up and
// the field has the focus, once every time-out has passed.
TEST_F(ApiEngineAtTheEdges, TheLastRequestWins) {
  const auto show = [] { nkb_showKeyboard("new", 3, 3, "{}"); };
  const auto showMultiline = [] { nkb_showKeyboard("new", 3, 3, "{\"lineType\":2}"); };
  const auto update = [] { nkb_updateTextEdit("newer", 5, 5); };
  struct Case {
    const char* requests;
    std::vector<void (*)()> calls;
    int keyboardUp;  // kAsBefore: where the field was before the requests
  };
  constexpr int kAsBefore = 2;
  const Case cases[] = {
      {"restore, hide", {nkb_restoreKeyboard, nkb_hideKeyboard}, false},
      {"hide, restore", {nkb_hideKeyboard, nkb_restoreKeyboard}, true},
      {"hide, restore, hide", {nkb_hideKeyboard, nkb_restoreKeyboard, nkb_hideKeyboard}, false},
      {"restore, show", {nkb_restoreKeyboard, show}, true},
      {"restore, show, hide", {nkb_restoreKeyboard, show, nkb_hideKeyboard}, false},
      {"text", {nkb_requestTextEditUpdate}, kAsBefore},
      {"text, show", {nkb_requestTextEditUpdate, show}, true},
      {"show, text", {show, nkb_requestTextEditUpdate}, true},
      {"text, restore", {nkb_requestTextEditUpdate, nkb_restoreKeyboard}, true},
      {"text, hide", {nkb_requestTextEditUpdate, nkb_hideKeyboard}, false},
      {"text, hide, show", {nkb_requestTextEditUpdate, nkb_hideKeyboard, show}, true},
      {"show, text, hide", {show, nkb_requestTextEditUpdate, nkb_hideKeyboard}, false},
      {"show in another view, text", {showMultiline, nkb_requestTextEditUpdate}, true},
      {"show in another view, update, text",
       {showMultiline, update, nkb_requestTextEditUpdate},
       true},
      {"text, restore, hide",
       {nkb_requestTextEditUpdate, nkb_restoreKeyboard, nkb_hideKeyboard},
       false},
  };
  for (const bool shownBefore : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.requests) + (shownBefore ? ", shown before" : ", hidden before"));
      ASSERT_TRUE(nkb_sim_reset(nullptr));
      engine_.initialize();
      nkb_enableUpdates();
      showAndSettle("old", "{}");
      if (!shownBefore) {
        nkb_hideKeyboard();
        nkb_sim_advance(2.0);
      }
      engine_.take();
      for (const auto call : c.calls) call();
      const bool keyboardUp = c.keyboardUp == kAsBefore ? shownBefore : c.keyboardUp;
      nkb_sim_advance(10.0);
      const auto state = snapshot();
      EXPECT_EQ(state["state"], keyboardUp ? "Visible" : "Hidden");
      EXPECT_EQ(state["softKeyboardShown"], keyboardUp);
      EXPECT_EQ(state["currentView"]["firstResponder"], keyboardUp);
      std::string height = shownBefore ? "height:873" : "height:0";
      for (const std::string& call : engine_.take()) {
        if (call.rfind("height:", 0) == 0) height = call;
      }
      EXPECT_EQ(height, keyboardUp ? "height:873" : "height:0")
          << "the engine heard where the keyboard ended";
    }
  }
}

// What the engine that is replaced hears: each of its ten callbacks records its name.
Lines replacedHeard;

// An engine replaces its bridge from inside a callback (its onKeyboardShow): the bridge it
// replaced calls none of its callbacks again, not in the rest of that pass and not later.
TEST_F(ApiEngineAtTheEdges, AReplacedBridgeCallsNoneOfItsCallbacksAgain) {
  replacedHeard.clear();
  static ApiEngine* successor = &engine_;
  nkb_initialize(
      [](char* text, int32_t, int32_t) { nkb_freeString(text), replacedHeard.push_back("text"); },
      [](char* text, int32_t) { nkb_freeString(text), replacedHeard.push_back("autofill"); },
      [] {
        replacedHeard.push_back("show");
        successor->initialize();
        nkb_enableUpdates();
      },
      [] { replacedHeard.push_back("hide"); }, [] { replacedHeard.push_back("done"); },
      [] { replacedHeard.push_back("next"); }, [] { replacedHeard.push_back("cancel"); },
      [](int32_t) { replacedHeard.push_back("special"); },
      [](uint64_t) { replacedHeard.push_back("height"); },
      [](bool) { replacedHeard.push_back("hardware"); });
  nkb_enableUpdates();
  nkb_enableHardwareKeyboardUpdates();
  engine_.take();
  nkb_showKeyboard("abc", 3, 3, "{}");
  nkb_sim_advance(1.0);
  nkb_sim_type("d");
  nkb_sim_setHardwareKeyboard(true);
  nkb_sim_advance(5.0);
  EXPECT_EQ(replacedHeard, Lines{"show"});
  EXPECT_TRUE(nkb_hasInstance());
}

}  // namespace
}  // namespace api_test
