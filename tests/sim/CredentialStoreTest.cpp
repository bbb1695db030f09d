#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/sim/SimulatedDevice.h"

namespace {

using platform::sim::InMemoryCredentialStore;
using platform::sim::SimulatedDevice;

class CredentialStoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<SimulatedDevice> device_ = SimulatedDevice::reset();
  InMemoryCredentialStore& store_ = device_->credentials();
  std::vector<std::optional<std::string>> results_;

  void save(const std::u16string& domain, const std::u16string& account,
            const std::u16string& password) {
    platform::Environment::current().credentialStore()->addSharedWebCredential(
        domain, account, password,
        [this](std::optional<std::string> error) { results_.push_back(std::move(error)); });
  }
};

TEST_F(CredentialStoreTest, TheDevicesStoreIsTheEnvironments) {
  EXPECT_EQ(platform::Environment::current().credentialStore().get(), &store_);
}

TEST_F(CredentialStoreTest, SavesAndCompletesAtTheNextTurn) {
  save(u"example.com", u"alice", u"s3cret!");
  EXPECT_TRUE(results_.empty()) << "the completion never runs inside the request";
  device_->advance(0);
  EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{std::nullopt}));
  EXPECT_TRUE(store_.holds(u"example.com", u"alice", u"s3cret!"));
  EXPECT_FALSE(store_.holds(u"example.com", u"alice", u"s3cret"));
  EXPECT_FALSE(store_.holds(u"example.org", u"alice", u"s3cret!"));
  EXPECT_EQ(store_.count(), 1u);
  EXPECT_TRUE(device_->takeLogLines().empty()) << "the store logs nothing, a password least of all";
}

TEST_F(CredentialStoreTest, SavingAgainReplacesThePassword) {
  save(u"example.com", u"alice", u"first");
  save(u"example.com", u"bob", u"other");
  save(u"example.com", u"alice", u"second");
  device_->advance(0);
  EXPECT_EQ(results_.size(), 3u);
  EXPECT_EQ(store_.count(), 2u);
  EXPECT_TRUE(store_.holds(u"example.com", u"alice", u"second"));
  EXPECT_FALSE(store_.holds(u"example.com", u"alice", u"first"));
}

TEST_F(CredentialStoreTest, AToldFailureReachesTheCompletionAndStoresNothing) {
  store_.failWith("The user declined");
  save(u"example.com", u"alice", u"s3cret!");
  device_->advance(0);
  EXPECT_EQ(results_, (std::vector<std::optional<std::string>>{"The user declined"}));
  EXPECT_EQ(store_.count(), 0u);

  store_.failWith(std::nullopt);
  save(u"example.com", u"alice", u"s3cret!");
  device_->advance(0);
  EXPECT_EQ(results_.back(), std::nullopt);
  EXPECT_EQ(store_.count(), 1u);
}

TEST_F(CredentialStoreTest, EmptyPartsAreRefusedWithAMessage) {
  save(u"", u"alice", u"pw");
  save(u"example.com", u"", u"pw");
  save(u"example.com", u"alice", u"");
  device_->advance(0);
  ASSERT_EQ(results_.size(), 3u);
  EXPECT_EQ(results_[0], "the domain is empty");
  EXPECT_EQ(results_[1], "the account is empty");
  EXPECT_EQ(results_[2], "the password is empty");
  EXPECT_EQ(store_.count(), 0u);
}

TEST_F(CredentialStoreTest, ANullCompletionStillStores) {
  store_.addSharedWebCredential(u"example.com", u"alice", u"pw", nullptr);
  device_->advance(0);
  EXPECT_EQ(store_.count(), 1u);
}

}  // namespace
