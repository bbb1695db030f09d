/*
 * Checks the simulated device's credential store from request to completion. Saves go in through
 * the environment's interface, wait until the device is advanced, and then leave an optional error
 * in a shared result list, while the store itself is asked what it holds. A test must therefore
 * advance the device before it reads results or contents.
 */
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
  // Declared before store_, because members are initialised in declaration order and store_ is
  // obtained through this pointer.
  std::shared_ptr<SimulatedDevice> device_ = SimulatedDevice::reset();
  InMemoryCredentialStore& store_ = device_->credentials();
  // One entry per completion, in the order they ran; no value means the save succeeded, a string
  // is the error message.
  std::vector<std::optional<std::string>> results_;

  // Goes through the environment, not store_, so the checks on store_ rely on both being the same
  // object. The completion captures this, so it has to run while the fixture is alive.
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
  // Differs from the saved password only by the missing last character, so a prefix must not count
  // as a match.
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
  // Domain and account together identify an entry: three saves, two of them for alice, leave two
  // entries.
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

  // Clearing the failure lets the very same save succeed, so the refused attempt leaves nothing
  // behind that blocks it.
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
  // Stops the test here on a wrong count, since the indexing below would read past the end.
  ASSERT_EQ(results_.size(), 3u);
  EXPECT_EQ(results_[0], "the domain is empty");
  EXPECT_EQ(results_[1], "the account is empty");
  EXPECT_EQ(results_[2], "the password is empty");
  EXPECT_EQ(store_.count(), 0u);
}

// The public-suffix list (the system's, through libpsl): a public suffix belongs to no one site,
// so nothing is saved for it; a domain registered under one is saved.
TEST_F(CredentialStoreTest, APublicSuffixIsRefusedAndADomainUnderOneSaved) {
  struct Case {
    std::u16string domain;
    bool saved;
  };
  const std::vector<Case> cases = {
      {u"example.co.uk", true},
      {u"co.uk", false},
      {u"uk", false},
      {u"CO.UK.", false},  // compared without case and trailing dot
      {u"com", false},
      {u"github.io", false},  // the list's private section counts too
      {u"ada.github.io", true},
      {u"localhost", false},  // unknown to the list: its default rule "*"
      {u"game.localhost", true},
      {u"example.ck", false},       // a wildcard rule, *.ck
      {u"www.ck", true},            // and its exception, !www.ck
      {u"\u516c\u53f8.cn", false},  // a Unicode rule, and its ASCII form
      {u"xn--55qx5d.cn", false},
      {u"shop.\u516c\u53f8.cn", true},
      {u"127.0.0.1", true},
  };
  // All saves are queued before one advance, and results are matched to cases by index, so
  // completions must run in request order.
  for (const Case& c : cases) save(c.domain, u"alice", u"pw");
  device_->advance(0);
  ASSERT_EQ(results_.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(results_[i] == std::nullopt, cases[i].saved)
        << "case " << i << ": " << results_[i].value_or("saved");
    // The store is asked too, so a refusal that still stored the password would fail.
    EXPECT_EQ(store_.holds(cases[i].domain, u"alice", u"pw"), cases[i].saved) << "case " << i;
  }
  // Index 1 is the co.uk row; reordering the table breaks this check.
  EXPECT_EQ(results_[1], "the domain \"co.uk\" is a public suffix, which no one site may save for");
}

TEST_F(CredentialStoreTest, ANullCompletionStillStores) {
  // Calls the store directly because save() always passes a completion.
  store_.addSharedWebCredential(u"example.com", u"alice", u"pw", nullptr);
  device_->advance(0);
  EXPECT_EQ(store_.count(), 1u);
}

}  // namespace
