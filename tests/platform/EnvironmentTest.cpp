/*
 * Checks what the shared Environment offers when nothing has been installed, and that reset
 * returns it to that state. Each test starts and ends with a reset, because all tests of the
 * process work on the same object. The credential store is never null: a bare one stands in and
 * reports an error through the completion.
 */
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Recorder.h"

namespace {

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override { env().reset(std::make_shared<platform::ManualClock>()); }
  void TearDown() override { env().reset(std::make_shared<platform::ManualClock>()); }
  static platform::Environment& env() { return platform::Environment::current(); }
};

TEST_F(EnvironmentTest, ABarePlatformHasNoCredentialStoreAndSaysSo) {
  env().log().setCapturing(true);
  // The outer optional tells whether the completion ran, the inner one whether it brought an
  // error. A completion without an error still sets the outer one.
  std::optional<std::optional<std::string>> result;
  env().credentialStore()->addSharedWebCredential(
      u"example.com", u"user", u"hunter2", [&](std::optional<std::string> e) { result = e; });
  ASSERT_TRUE(result) << "the completion runs";
  ASSERT_TRUE(*result) << "with an error";
  EXPECT_NE(result->value().find("not available"), std::string::npos);
  // Capturing was turned on before the call, so a line logged by the store would be found here.
  EXPECT_TRUE(env().log().takeLines().empty()) << "nothing logged, least of all the password";
  env().log().setCapturing(false);
}

TEST_F(EnvironmentTest, ResetForgetsWindowObserversClassesStoreAndKeyboardHost) {
  // Reports success, unlike the bare store, so the error expected after the reset shows which of
  // the two answered.
  struct Store : platform::CredentialStore {
    void addSharedWebCredential(const std::u16string&, const std::u16string&, const std::u16string&,
                                Completion done) override {
      done(std::nullopt);
    }
  };
  env().application().setKeyWindow(std::make_shared<platform::Window>());
  env().setCredentialStore(std::make_shared<Store>());
  env().setKeyboardHost(std::make_shared<platform_test::Recorder>());
  int calls = 0;
  // The lambda refers to the local `calls`, which stays 0 only if the reset removed the observer
  // before the post below.
  env().notificationCenter().addObserver("", [&](const platform::Notification&) { ++calls; });

  env().reset(std::make_shared<platform::ManualClock>());

  EXPECT_EQ(env().application().keyWindow(), nullptr);
  EXPECT_EQ(env().keyboardHost(), nullptr);
  env().notificationCenter().post({});
  EXPECT_EQ(calls, 0);
  bool failed = false;
  // The completion has to run before this call returns, since `failed` is checked right after it.
  env().credentialStore()->addSharedWebCredential(
      u"d", u"a", u"p", [&](std::optional<std::string> e) { failed = e.has_value(); });
  EXPECT_TRUE(failed);

  env().setCredentialStore(nullptr);
  ASSERT_NE(env().credentialStore(), nullptr) << "a null store falls back to the bare one";
}

}  // namespace
