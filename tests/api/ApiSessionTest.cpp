// Whole sessions through the C interface, read back through the snapshot and log JSON.
#include <stdexcept>
#include <utility>

#include "tests/api/ApiSession.h"

namespace api_test {
namespace {

// Drives the bridge through its C functions and checks three outputs: the callback lines recorded
// by engine_, the parsed device snapshot and the parsed log. A test shows a field, moves simulated
// time so that the show can complete, acts as the user or the engine, then compares. Taking
// callback lines or log lines empties them, so each comparison covers what happened since the
// previous take. Callbacks report keyboard heights in pixels, whereas the snapshot holds points.
TEST_F(ApiSession, AnIntegerFieldSessionAsTheSnapshotShowsIt) {
  nkb_showKeyboard("12", 2, 2, "{\"characterValidation\":1,\"characterLimit\":3}");
  nkb_sim_advance(1);
  // The snapshot's 291 points times the native scale of 3 give 873 pixels. The extra parentheses
  // keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(engine_.take(), (Lines{"show", "height:873"}));

  // Integer validation drops the letter, yet the call still returns true: the result does not tell
  // whether the edit was accepted.
  ASSERT_TRUE(nkb_sim_type("a"));
  ASSERT_TRUE(nkb_sim_type("3"));
  ASSERT_TRUE(nkb_sim_type("4"));  // over the limit: refused
  ASSERT_TRUE(nkb_sim_pressDelete());
  // The dropped letter brings a report of the unchanged "12", while the 4 over the limit adds no
  // line. The deletion reports the text first, then the special key.
  EXPECT_EQ(engine_.take(), (Lines{"text:12:2:2", "text:123:3:3", "text:12:2:2", "special:1"}));

  const auto state = snapshot();
  EXPECT_DOUBLE_EQ(state["uptime"], 1.0);
  EXPECT_EQ(state["device"]["name"], "phone");
  EXPECT_EQ(state["device"]["nativeScale"], 3.0);
  EXPECT_EQ(state["state"], "Visible");
  EXPECT_EQ(state["keyboardVisible"], true);
  EXPECT_EQ(state["currentKeyboardHeight"], 291);
  EXPECT_EQ(state["lastKeyboardHeight"], 291);
  EXPECT_EQ(state["softKeyboardShown"], true);
  EXPECT_EQ(state["softKeyboardHeight"], 291.0);
  EXPECT_EQ(state["hardwareKeyboard"], false);
  // The whole object is compared, so a key added to or missing from the view fails here. Unset
  // values must be present as null.
  EXPECT_EQ(state["currentView"], (nlohmann::json{{"kind", "singleLine"},
                                                  {"autofillType", 0},
                                                  {"text", "12"},
                                                  {"selectionStart", 2},
                                                  {"selectionEnd", 2},
                                                  {"keyboardType", 0},
                                                  {"autocorrectionType", 1},
                                                  {"autocapitalizationType", 0},
                                                  {"returnKeyType", 9},
                                                  {"secureTextEntry", false},
                                                  {"firstResponder", true},
                                                  {"markedRange", nullptr},
                                                  {"fieldRect", nullptr},
                                                  {"label", nullptr},
                                                  {"placeholder", nullptr}}));
  EXPECT_EQ(state["announcements"], nlohmann::json::array());
}

// Each show names its field afresh: a show without the keys leaves none of the last field's, and
// a secure field or an autofill view (a view of its own) is named like any other.
TEST_F(ApiSession, TheViewCarriesTheFieldsLabelAndPlaceholder) {
  // Expected values are JSON so that null (key absent or not a string) stays distinct from ""
  // (given but empty). The order matters: the "{}" case follows one with both keys, which shows
  // that nothing carries over. In the last case the raw string passes the escapes on to the JSON
  // parser, which joins the surrogate pair into one emoji.
  struct Case {
    const char* configuration;
    nlohmann::json label;
    nlohmann::json placeholder;
  } cases[] = {
      {R"({"label":"E-mail address","placeholder":"name@example.com","keyboardType":6})",
       "E-mail address", "name@example.com"},
      {"{}", nullptr, nullptr},
      {R"({"label":"Password","autofillType":2,"secure":true})", "Password", nullptr},
      {R"({"label":"Notes","placeholder":"","lineType":2})", "Notes", ""},
      {R"({"label":7,"placeholder":"a\u00e9\ud83d\ude00"})", nullptr, "a\u00e9\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configuration);
    showAndSettle("", c.configuration);
    const auto view = snapshot()["currentView"];
    EXPECT_EQ(view["label"], c.label);
    EXPECT_EQ(view["placeholder"], c.placeholder);
  }
}

// Announcements are kept in order; one that is not UTF-8 is said with U+FFFD, an empty one is not
// said and is logged.
TEST_F(ApiSession, AnnouncementsReachTheScreenReader) {
  nkb_announce("Signed in");
  nkb_announce(nullptr);
  nkb_announce("");
  // The byte FF cannot occur in UTF-8; its replacement, U+FFFD, is encoded as EF BF BD.
  nkb_announce("bad \xff byte");
  nkb_announce("Signed in");
  EXPECT_EQ(snapshot()["announcements"],
            (nlohmann::json{"Signed in", "bad \xEF\xBF\xBD byte", "Signed in"}));
  const std::string line = "nkb_announce: no message, nothing announced";
  // The null and the empty message log one line each; the malformed one logs nothing.
  EXPECT_EQ(takeLog(), (Lines{line, line}));

  ASSERT_TRUE(nkb_sim_reset(nullptr));
  EXPECT_EQ(snapshot()["announcements"], nlohmann::json::array());
}

// The engine's pixels become points (the phone's native scale is 3); the rectangle stays with the
// bridge and moves to whichever hidden view a later show makes current.
TEST_F(ApiSession, TheFieldRectangleIsCarriedByTheCurrentView) {
  nkb_setTextFieldRect(30, 60, 300, 90);
  // Each pixel value is divided by 3: 30, 60, 300, 90 become 10, 20, 100, 30.
  const nlohmann::json points{{"x", 10.0}, {"y", 20.0}, {"width", 100.0}, {"height", 30.0}};
  EXPECT_EQ(snapshot()["currentView"]["fieldRect"], points);

  showAndSettle("", "{\"lineType\":2}");
  EXPECT_EQ(snapshot()["currentView"]["kind"], "multiline");
  EXPECT_EQ(snapshot()["currentView"]["fieldRect"], points);

  // A zero width or a negative height clears the rectangle. Setting a valid one first in each
  // round ensures that the null comes from the second call and not from the round before.
  for (const auto& [width, height] : {std::pair{0, 90}, std::pair{300, -1}}) {
    nkb_setTextFieldRect(30, 60, 300, 90);
    nkb_setTextFieldRect(30, 60, width, height);
    EXPECT_TRUE(snapshot()["currentView"]["fieldRect"].is_null()) << width << "x" << height;
  }
}

TEST_F(ApiSession, ReturnDismissAndHideReachTheEngine) {
  showAndSettle("hi", "{\"lineType\":2,\"autocorrection\":true}");
  const auto view = snapshot()["currentView"];
  EXPECT_EQ(view["kind"], "multiline");
  EXPECT_EQ(view["returnKeyType"], 0);

  ASSERT_TRUE(nkb_sim_pressReturn());
  // In a multi-line field Return is an edit: "hi" gains a newline and the caret moves to 3.
  EXPECT_EQ(engine_.take(), Lines{"text:hi\n:3:3"});

  showAndSettle("one line", "{}");
  ASSERT_TRUE(nkb_sim_pressReturn());
  // In a single-line field Return sends "done" and leaves the text unreported.
  EXPECT_EQ(engine_.take(), Lines{"done"});

  ASSERT_TRUE(nkb_sim_dismissKeyboard());
  nkb_sim_advance(1);
  // A dismissal by the user is heard as "cancel", while the engine's own nkb_hideKeyboard below is
  // heard as "hide"; both end with height 0.
  EXPECT_EQ(engine_.take(), (Lines{"cancel", "height:0"}));
  EXPECT_EQ(snapshot()["state"], "Hidden");

  showAndSettle("again", "{}");
  nkb_hideKeyboard();
  nkb_sim_advance(1);
  EXPECT_EQ(engine_.take(), (Lines{"hide", "height:0"}));
  EXPECT_FALSE(snapshot()["currentView"]["firstResponder"]);
}

TEST_F(ApiSession, ASecureViewShowsBulletsWhileTheEngineGetsItsText) {
  showAndSettle("", "{\"autofillType\":2,\"secure\":true}");
  ASSERT_TRUE(nkb_sim_type("pä$"));
  // Each character is relayed separately, the text line before the autofill line. Positions do not
  // count UTF-8 bytes: after "pä" the caret is at 2, although the text takes three bytes. The last
  // number of an autofill line is the field type, not a position.
  EXPECT_EQ(engine_.take(), (Lines{"text:p:1:1", "autofill:p:2", "text:pä:2:2", "autofill:pä:2",
                                   "text:pä$:3:3", "autofill:pä$:2"}));
  const auto view = snapshot()["currentView"];
  // One bullet stands for each of the three characters.
  EXPECT_EQ(view["text"], "•••");
  EXPECT_EQ(view["secureTextEntry"], true);
  EXPECT_EQ(view["autofillType"], 2);
}

TEST_F(ApiSession, TheLogArrivesOnceAsAJsonArray) {
  nkb_showKeyboard("", 0, 0, "{\"autofillType\":19}");
  nkb_sim_advance(0.2);
  EXPECT_EQ(takeLog(), Lines{"Unknown type: 19"});
  // The first take emptied the log, so the second finds nothing.
  EXPECT_EQ(takeLog(), Lines{});
}

TEST_F(ApiSession, CredentialsAreSavedOrRefusedAsTheStoreAnswers) {
  // The simulator takes the type before the text, while the recorded line has the text first. Type
  // 1 supplies the user name and type 2 the password of the later save.
  ASSERT_TRUE(nkb_sim_autofill(1, "ann"));
  ASSERT_TRUE(nkb_sim_autofill(2, "pw1"));
  EXPECT_EQ(engine_.take(), (Lines{"autofill:ann:1", "autofill:pw1:2"}));

  nkb_saveCredentials("example.com");
  nkb_sim_advance(0.5);
  EXPECT_EQ(takeLog(), Lines{"Saved credentials successfully"});
  EXPECT_TRUE(nkb_sim_credentialSaved("example.com", "ann", "pw1"));
  // A match needs the domain, user name and password together; changing just the password or just
  // the domain finds nothing.
  EXPECT_FALSE(nkb_sim_credentialSaved("example.com", "ann", "pw2"));
  EXPECT_FALSE(nkb_sim_credentialSaved("example.org", "ann", "pw1"));

  nkb_sim_setCredentialStoreFailure("the keychain is locked");
  // Only the password is filled again; "ann" is still held from the first fill.
  ASSERT_TRUE(nkb_sim_autofill(2, "pw2"));
  nkb_saveCredentials("example.com");
  nkb_sim_advance(0.5);
  EXPECT_EQ(takeLog(), Lines{"Save credentials failed with error: the keychain is locked"});
  EXPECT_FALSE(nkb_sim_credentialSaved("example.com", "ann", "pw2"));

  nkb_sim_setCredentialStoreFailure(nullptr);
  // Nothing is filled again before this retry, so its success with "pw2" shows that the failed
  // save kept the pending values.
  nkb_saveCredentials("example.com");
  nkb_sim_advance(0.5);
  EXPECT_EQ(takeLog(), Lines{"Saved credentials successfully"});
  EXPECT_TRUE(nkb_sim_credentialSaved("example.com", "ann", "pw2"));
}

TEST_F(ApiSession, AHardwareKeyboardIsReportedByThePoll) {
  nkb_enableHardwareKeyboardUpdates();
  nkb_sim_setHardwareKeyboard(true);
  // The change is noticed by polling, so time has to pass before the callback can be expected.
  nkb_sim_advance(3.1);
  EXPECT_EQ(engine_.take(), Lines{"hardware:1"});
  EXPECT_EQ(snapshot()["hardwareKeyboard"], true);

  nkb_sim_setHardwareKeyboard(false);
  // Updates are disabled before time moves, yet the removal made just before is still reported,
  // and only once in the ten seconds that follow.
  nkb_disableHardwareKeyboardUpdates();
  nkb_sim_advance(10);
  EXPECT_EQ(engine_.take(), Lines{"hardware:0"});
}

// A C++ engine whose callback throws: the exception stops at the callback boundary, well inside
// the interface, and is logged by the callback's name.
TEST(ApiExceptions, AnExceptionRaisedInACallbackDoesNotCrossTheInterface) {
  // This test has no fixture, so it resets the device itself; the reset also drops any bridge an
  // earlier test left.
  ASSERT_TRUE(nkb_sim_reset(nullptr));
  // A lambda without captures converts to the plain function pointer that the C interface takes;
  // the third parameter is onKeyboardShow.
  nkb_initialize(
      nullptr, nullptr, [] { throw std::runtime_error("engine fault"); }, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr);
  nkb_enableUpdates();
  nkb_showKeyboard("", 0, 0, "{}");
  // The callback runs while time advances, not inside nkb_showKeyboard, so this is the call an
  // escaping exception would leave through.
  EXPECT_NO_THROW(nkb_sim_advance(1));
  EXPECT_EQ(takeLog(), Lines{"onKeyboardShow threw; the bridge goes on without it"});
}

}  // namespace
}  // namespace api_test
