// Bad input through the C interface: null texts, bytes that are not UTF-8, malformed JSON,
// out-of-range selections and clock steps, unusable device profiles.
#include <cmath>
#include <limits>

#include "tests/api/ApiSession.h"

namespace api_test {
namespace {

using ApiInput = ApiSession;

TEST_F(ApiInput, TextsReadNullAsEmptyAndInvalidUtf8AsReplacementCharacters) {
  // The cases differ in how many replacement characters they give. E2 82 is a valid start of a
  // sequence and becomes one U+FFFD as a whole; in ED A0 80 no valid sequence starts with ED A0,
  // so each of the three bytes becomes its own.
  struct Case {
    const char* sent;
    const char* held;  // the view's text, as UTF-8
  } cases[] = {
      {nullptr, ""},
      {"", ""},
      {"plain", "plain"},
      {"a\xff"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                       // a stray byte
      {"\xE2\x82", "\xEF\xBF\xBD"},                                // a sequence cut short
      {"\xED\xA0\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},  // an encoded surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    // Each text is sent twice, first with a show and then with an update, because both calls take
    // text from the engine and must read it alike.
    nkb_showKeyboard(c.sent, 0, 0, "{}");
    nkb_sim_advance(0.2);
    EXPECT_EQ(snapshot()["currentView"]["text"], c.held);
    nkb_updateTextEdit(c.sent, 0, 0);
    nkb_sim_advance(0.2);
    EXPECT_EQ(snapshot()["currentView"]["text"], c.held);
  }
}

TEST_F(ApiInput, AnUnusableConfigurationShowsWithEverySettingAtItsDefault) {
  // The defaults: the default keyboard, no autocorrection, the Done key.
  for (const char* configuration : {static_cast<const char*>(nullptr), "", "{", "[1]", "null",
                                    "{\"keyboardType\":\"x\"}", "\xff"}) {
    SCOPED_TRACE(configuration ? configuration : "(null)");
    // Every round first sets values that differ from the defaults. Without this, a bad
    // configuration that left the earlier settings in place could pass unnoticed.
    showAndSettle("12", "{\"keyboardType\":4,\"autocorrection\":true,\"returnKeyType\":1}");
    ASSERT_EQ(snapshot()["currentView"]["keyboardType"], 4);

    nkb_showKeyboard("12", 2, 2, configuration);
    nkb_sim_advance(0.2);
    const auto view = snapshot()["currentView"];
    EXPECT_EQ(view["keyboardType"], 0);
    EXPECT_EQ(view["autocorrectionType"], 1);
    EXPECT_EQ(view["returnKeyType"], 9);
    // Only the settings fall back; the text sent along with the bad configuration is still shown.
    EXPECT_EQ(view["text"], "12");
  }
}

TEST_F(ApiInput, SelectionsOutsideTheTextLeaveTheTextWhole) {
  // The pairs are a start before the text, an end beyond it, a reversed range and the extremes of
  // the type. The first is written as std::pair to give the list its element type.
  for (auto [start, end] : {std::pair{-5, 2}, {1, 99}, {3, 1}, {INT32_MIN, INT32_MAX}}) {
    nkb_showKeyboard("abc", start, end, "{}");
    nkb_updateTextEdit("abcd", start, end);
    nkb_sim_advance(0.2);
    EXPECT_EQ(snapshot()["currentView"]["text"], "abcd");
  }
  nkb_sim_advance(1);
  // The last pair sent was the extreme one, so this also shows that the view can still be edited
  // after it.
  ASSERT_TRUE(nkb_sim_type("e"));
  const auto calls = engine_.take();
  ASSERT_FALSE(calls.empty());
  // rfind with position 0 is a starts-with test. Only the prefix is compared, as the place where
  // the "e" lands is not what this test fixes.
  EXPECT_EQ(calls.back().rfind("text:", 0), 0u) << calls.back();
}

TEST_F(ApiInput, UserActionsWithNullOrUnknownInputDoNothing) {
  showAndSettle("ab", "{}");
  EXPECT_FALSE(nkb_sim_type(nullptr));
  EXPECT_FALSE(nkb_sim_type(""));
  EXPECT_FALSE(nkb_sim_paste(nullptr));
  // Types 0, 19 and -1 lie outside the range 1 to 18 that has content types.
  EXPECT_FALSE(nkb_sim_autofill(0, "x"));
  EXPECT_FALSE(nkb_sim_autofill(19, "x"));
  EXPECT_FALSE(nkb_sim_autofill(-1, "x"));
  EXPECT_FALSE(nkb_sim_credentialSaved(nullptr, nullptr, nullptr));
  // A refused action must leave no trace: no callback to the engine and no change to the text.
  EXPECT_TRUE(engine_.take().empty());
  EXPECT_EQ(snapshot()["currentView"]["text"], "ab");

  // Bytes typed by the user that are not UTF-8 reach the engine as U+FFFD.
  ASSERT_TRUE(nkb_sim_type("\xff"));
  // The caret moves from 2 to 3: U+FFFD is a single position in the text although it takes three
  // bytes in UTF-8.
  EXPECT_EQ(engine_.take(), Lines{"text:ab\xEF\xBF\xBD:3:3"});
}

TEST_F(ApiInput, SavingCredentialsWithoutADomainIsLoggedAndSavesNothing) {
  // User name and password are both filled in, so the missing domain is the only thing left that
  // can stop the save.
  ASSERT_TRUE(nkb_sim_autofill(1, "ann"));
  ASSERT_TRUE(nkb_sim_autofill(2, "secret"));
  nkb_saveCredentials(nullptr);
  nkb_sim_advance(1);
  EXPECT_EQ(takeLog(), Lines{"Domain not given, credentials not saved"});
  EXPECT_FALSE(nkb_sim_credentialSaved("", "ann", "secret"));
  // Freeing null must be harmless, as it is for free().
  nkb_freeString(nullptr);
}

TEST_F(ApiInput, ClockStepsThatCannotEndRunOnlyWhatIsDue) {
  // Starts from a time other than zero, so that a step that set the clock back to zero would be
  // noticed.
  nkb_sim_advance(0.35);
  for (double step : {std::nan(""), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity(), -1.0}) {
    // A loop running up to a target of NaN or infinity would never get there, and a negative step
    // would turn the clock back; in each case the uptime must stay at 0.35.
    nkb_sim_advance(step);
    EXPECT_DOUBLE_EQ(nkb_sim_uptime(), 0.35);
  }
  // The pump still runs afterwards.
  nkb_showKeyboard("x", 1, 1, "{}");
  nkb_sim_advance(1);
  EXPECT_EQ(engine_.take(), (Lines{"show", "height:873"}));
}

// A plain TEST without the session fixture, since each round resets the device itself and needs no
// bridge.
TEST(ApiDeviceProfile, AnUnusableProfileGivesTheDefaultPhoneAndSaysWhy) {
  for (const char* profile : {"{", "[1]", "\"phone\"", "{\"device\":\"watch\"}", "{\"scale\":0}",
                              "{\"screenWidth\":-390}", "{\"keyboardHeight\":\"tall\"}",
                              "{\"hardwareKeyboard\":1}", "{\"idiom\":2.5}"}) {
    SCOPED_TRACE(profile);
    EXPECT_FALSE(nkb_sim_reset(profile));
    // A false result does not mean there is no device: the reset still leaves a stock phone that
    // can be read.
    EXPECT_EQ(snapshot()["device"]["name"], "phone");
    const auto log = takeLog();
    // Exactly one line per reset; the previous round's line was already taken, so nothing adds up
    // over the loop.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("nkb_sim_reset: ", 0), 0u) << log[0];
  }
}

TEST(ApiDeviceProfile, KeysOverrideTheStockProfile) {
  ApiEngine engine;
  ASSERT_TRUE(
      nkb_sim_reset("{\"device\":\"tablet\",\"nativeScale\":2.608,\"keyboardHeight\":271,"
                    "\"hardwareKeyboard\":false,\"idiom\":\"tablet\"}"));
  const auto device = snapshot()["device"];
  EXPECT_EQ(device["name"], "tablet");
  // The width is not among the keys given above, so 820 comes from the stock tablet, while
  // nativeScale comes from the JSON.
  EXPECT_EQ(device["screenWidth"], 820);
  EXPECT_EQ(device["nativeScale"], 2.608);

  engine.initialize();
  nkb_enableUpdates();
  nkb_showKeyboard("", 0, 0, "{}");
  nkb_sim_advance(1);
  // 271 points at 2.608 are 706.768 pixels, truncated.
  EXPECT_EQ(engine.take(), (Lines{"show", "height:706"}));
}

}  // namespace
}  // namespace api_test
