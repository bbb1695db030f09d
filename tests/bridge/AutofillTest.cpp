// Autofill views and saving a user name and password.
#include <gtest/gtest.h>

#include "keyboard/bridge/KeyboardTraits.h"
#include "platform/TextInputTraits.h"
#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

using platform::TextContentType;

// Where a hidden view sits: off screen, each 50 points above the one made before it.
platform::Rect hiddenViewFrame(double y) {
  // The right edge lies at -500 + 250 = -250, so no part of the view reaches the screen, whatever
  // y is.
  return {-500, y, 250, 50};
}

TEST_F(BridgeSession, CreationPlacesTheHiddenViewsAboveEachOther) {
  // A reference to the window's own list, in the order the views were added, so the index also
  // gives the height: view i sits at -50 * i.
  const auto& subviews = device().window()->subviews();
  ASSERT_EQ(subviews.size(), 5u) << "single-line, multi-line, user name, companion, password";
  const double expectedY[] = {0, -50, -100, -150, -200};
  for (std::size_t i = 0; i < subviews.size(); ++i) {
    EXPECT_EQ(subviews[i]->frame(), (platform::Rect{-500, expectedY[i], 250, 50}));
  }
  EXPECT_EQ(hiddenViews().autofillViews().size(), 2u);
  EXPECT_EQ(hiddenViews().autofillViews().at(1)->textContentType(),
            std::string(TextContentType::Username));
  EXPECT_EQ(hiddenViews().autofillViews().at(2)->textContentType(),
            std::string(TextContentType::Password));
  EXPECT_TRUE(hiddenViews().autofillViews().at(2)->isSecureTextEntry());
  // A view that is not for autofill answers with type 0, which is why 0 cannot stand for an
  // autofill view.
  EXPECT_EQ(hiddenViews().autofillTypeForHashCode(hiddenViews().singleLineView()->getHashCode()),
            0);
  EXPECT_EQ(
      hiddenViews().autofillTypeForHashCode(hiddenViews().autofillViews().at(2)->getHashCode()), 2);
}

TEST_F(BridgeSession, AutofillViewsAreMadeOnceEach) {
  // The first request makes the view, and later ones return the same object. A second view for one
  // type would shift the frames of all that follow.
  const auto five = hiddenViews().viewForAutofill(5);
  EXPECT_EQ(hiddenViews().viewForAutofill(5), five);
  // Five views exist already, so the sixth has index 5 and sits at -5 * 50 = -250.
  EXPECT_EQ(five->frame(), hiddenViewFrame(-250)) << "above the five made with the bridge";
  EXPECT_EQ(five->textContentType(), std::string(TextContentType::Name));

  hiddenViews().viewForAutofill(3);  // a companion first, then the view
  const auto& subviews = device().window()->subviews();
  // One view for type 5 and two for type 3, added to the five from the start, make eight.
  ASSERT_EQ(subviews.size(), 8u);
  EXPECT_EQ(subviews[6]->frame(), hiddenViewFrame(-300));
  EXPECT_EQ(subviews[7]->frame(), hiddenViewFrame(-350));
  EXPECT_EQ(subviews[7].get(), hiddenViews().viewForAutofill(3).get());

  // Type 19 still gets a view, only without a content type. It is asked for twice here but logged
  // once, because the second request finds the view already made.
  hiddenViews().viewForAutofill(19);
  EXPECT_FALSE(hiddenViews().viewForAutofill(19)->textContentType().has_value());
  EXPECT_EQ(device().takeLogLines(), (std::vector<std::string>{"Unknown type: 19"}));
}

TEST_F(BridgeSession, AutofillOfAnUnfocusedViewReportsOnlyItsOwnText) {
  showAndSettle(u"", R"({"autofillType":2,"secure":true})");
  // The password view has the focus, so filling in the user name must not send a text line; the
  // engine would take it for the text of the focused field.
  ASSERT_TRUE(device().autofill(TextContentType::Username, u"ada"));
  EXPECT_EQ(calls(), (Calls{"autofill:ada:1"}));
  device().type(u"pw");
  // Typing into the focused autofill view reports each character twice, as text and as autofill of
  // type 2.
  EXPECT_EQ(calls(), (Calls{"text:p:1:1", "autofill:p:2", "text:pw:2:2", "autofill:pw:2"}));
}

// One save attempt: what the views hold, the log lines expected in order, and what the store
// should have afterwards.
struct SaveCase {
  std::u16string user, password, newPassword;
  std::vector<std::string> log;
  const char16_t* saved;  // the password stored, or null
};

TEST_F(BridgeSession, SavingCredentials) {
  // The user name is checked first, then the password, and the new password only when the password
  // is empty. The first gap that cannot be filled ends the attempt with its own log line.
  const SaveCase cases[] = {
      {u"ada", u"pw", u"", {"Saved credentials successfully"}, u"pw"},
      {u"", u"pw", u"", {"Username not filled in"}, nullptr},
      {u"ada",
       u"",
       u"",
       {"Password not filled in, checking new password instead", "New password not filled in"},
       nullptr},
      {u"ada",
       u"",
       u"new",
       {"Password not filled in, checking new password instead", "Saved credentials successfully"},
       u"new"},
  };
  for (const auto& c : cases) {
    // Every case gets a fresh phone and bridge, so no credentials or texts carry over from the
    // case before.
    start(platform::sim::DeviceProfile::phone());
    // Drops whatever was logged during the start, since the log is compared as a whole below.
    device().takeLogLines();
    hiddenViews().viewForAutofill(1)->setText(c.user);
    hiddenViews().viewForAutofill(2)->setText(c.password);
    // Asking for the view would also make it, so it is touched only when the case has a new
    // password; otherwise saveCredentials() has to make it itself.
    if (!c.newPassword.empty()) hiddenViews().viewForAutofill(3)->setText(c.newPassword);
    bridge().saveCredentials(u"example.com");
    advance(0.05);
    EXPECT_EQ(device().credentials().count(), 0u) << "the platform is asked 0.1 s later";
    // Together with the 0.05 s above this makes 0.15 s, past the delay of 0.1 s.
    advance(0.1);
    EXPECT_EQ(device().takeLogLines(), c.log);
    if (c.saved) {
      // The store files the new password under the same user name, just as it would the ordinary
      // one.
      EXPECT_TRUE(device().credentials().holds(u"example.com", c.user, c.saved));
    } else {
      EXPECT_EQ(device().credentials().count(), 0u);
    }
  }
}

TEST_F(BridgeSession, SavingWithAnEmptyPasswordMakesTheNewPasswordView) {
  hiddenViews().viewForAutofill(1)->setText(u"ada");
  bridge().saveCredentials(u"example.com");
  // The clock has not moved since the call, so the view is made during saveCredentials() itself
  // and not by the delayed step.
  EXPECT_EQ(hiddenViews().autofillViews().count(3), 1u);
  const auto& subviews = device().window()->subviews();
  ASSERT_EQ(subviews.size(), 7u) << "the new-password view and its companion";
  // With five views already there, the two new ones have the indexes 5 and 6, hence -250 and -300.
  EXPECT_EQ(subviews[5]->frame(), hiddenViewFrame(-250));
  EXPECT_EQ(subviews[6]->frame(), hiddenViewFrame(-300));
}

TEST_F(BridgeSession, AFailingStoreIsLoggedWithoutTheSecret) {
  // Set before the save, because the store gives its answer only when the clock is advanced.
  device().credentials().failWith("denied");
  hiddenViews().viewForAutofill(1)->setText(u"ada");
  hiddenViews().viewForAutofill(2)->setText(u"s3cret");
  bridge().saveCredentials(u"example.com");
  advance(0.2);
  const auto log = device().takeLogLines();
  // Comparing the complete log, and not just looking for the message, is what shows that the
  // password is not in it.
  EXPECT_EQ(log, (std::vector<std::string>{"Save credentials failed with error: denied"}));
  EXPECT_EQ(device().credentials().count(), 0u);
}

TEST_F(BridgeSession, SavingWithoutADomainSavesNothing) {
  hiddenViews().viewForAutofill(1)->setText(u"ada");
  hiddenViews().viewForAutofill(2)->setText(u"pw");
  // A missing domain and an empty one must be treated alike. User name and password are filled in,
  // so nothing else can stop the save.
  for (const auto& domain : {std::optional<std::u16string>{}, std::optional<std::u16string>{u""}}) {
    bridge().saveCredentials(domain);
    advance(0.2);
    // One line for each attempt; taking the log also clears it for the next round.
    EXPECT_EQ(device().takeLogLines().size(), 1u);
    EXPECT_EQ(device().credentials().count(), 0u);
  }
}

TEST(KeyboardTraits, ContentTypesByAutofillType) {
  EXPECT_EQ(nkb::textContentTypeForAutofillType(1), TextContentType::Username);
  EXPECT_EQ(nkb::textContentTypeForAutofillType(4), TextContentType::OneTimeCode);
  // 18 is the last type with a content type. The values just outside the range, 0 and 19, and a
  // negative one give none.
  EXPECT_EQ(nkb::textContentTypeForAutofillType(18), TextContentType::TelephoneNumber);
  EXPECT_FALSE(nkb::textContentTypeForAutofillType(0));
  EXPECT_FALSE(nkb::textContentTypeForAutofillType(19));
  EXPECT_FALSE(nkb::textContentTypeForAutofillType(-1));
}

}  // namespace
}  // namespace bridge_test
