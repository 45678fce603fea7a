// The store's friend rules on its own clock: the support cool-down and the daily friendship
// point at given times, the list limits, refusals for strangers and for oneself, and a
// friendship that settles the requests between the two.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "StoreBackends.h"
#include "server/StoreSelect.h"

namespace {

using server::BuddyResult;

// Gives each test a new database in a temporary directory, once per backend. Accounts 1 to 5 exist
// before a test body starts, so 99 names nobody. Times and limits are passed in as arguments, so
// no test has to wait for a cool-down to run out.
class BuddyStore : public ::testing::TestWithParam<servertest::Backend> {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to the literal.
    char dir[] = "/tmp/ev_buddystore_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    EV_MAKE_TEST_DATABASE(database, servertest::CurrentBackend(), m_Dir);
    server::OpenedStore opened;
    std::string error;
    ASSERT_TRUE(server::OpenGameStore(database.Db(), 2, &opened, &error)) << error;
    store = std::move(opened.store);
    for (uint64_t id = 1; id <= 5; ++id) ASSERT_TRUE(store->CreateAccount(id));
  }
  void TearDown() override {
    // The store is let go before the directory is deleted, so it is not still open on files being
    // removed.
    store.reset();
    std::system(("rm -rf " + m_Dir).c_str());
  }
  // Reads up to 100 entries, well above the limit of 2 it is used to check, so a list that grew
  // past its limit would show.
  size_t Friends(uint64_t id) {
    std::vector<server::StoredBuddy> list;
    EXPECT_TRUE(store->LoadBuddies(id, 100, &list));
    return list.size();
  }
  // Counts the requests waiting for `id` to answer, not those it sent: after 5 asks 3, Requests(3)
  // is 1.
  size_t Requests(uint64_t id) {
    std::vector<server::StoredBuddy> list;
    EXPECT_TRUE(store->LoadBuddyRequests(id, 100, &list));
    return list.size();
  }
  servertest::TestDatabase database;
  std::unique_ptr<server::IGameStore> store;

 private:
  std::string m_Dir;
};

// The rows run in order, each judged against the last granted use. After the grant at t, 600 and
// 1799 seconds are refused and exactly 1800 is granted, so a refused try does not restart the
// wait. At t + 1900 only 100 seconds have passed since that grant.
TEST_P(BuddyStore, SupportCoolsDownForHalfAnHourOnTheGivenClock) {
  ASSERT_EQ(store->MakeBuddies(1, 2, 100), BuddyResult::kDone);
  const int64_t t = 1700000000;
  const struct {
    int64_t at;
    BuddyResult want;
  } uses[] = {
      {t, BuddyResult::kDone},
      {t + 600, BuddyResult::kRefused},
      {t + 1799, BuddyResult::kRefused},
      {t + 1800, BuddyResult::kDone},
      {t + 1900, BuddyResult::kRefused},
      {t - 5000, BuddyResult::kDone},  // the clock went back: the friend is not held for ever
  };
  for (const auto& u : uses) EXPECT_EQ(store->UseBuddySupport(1, 2, u.at, 1800), u.want) << u.at - t;
  // Each side has a clock of its own, and strangers have none.
  EXPECT_EQ(store->UseBuddySupport(2, 1, t + 1900, 1800), BuddyResult::kDone);
  // Account 3 exists, so this refusal comes from the missing friendship and not from a missing
  // account.
  EXPECT_EQ(store->UseBuddySupport(1, 3, t, 1800), BuddyResult::kRefused);
  std::vector<server::StoredBuddy> list;
  ASSERT_TRUE(store->LoadBuddies(1, 100, &list));
  ASSERT_EQ(list.size(), 1u);
  // This is 1's last granted use: neither its refused try at t + 1900 nor 2's granted use at that
  // same time replaced it.
  EXPECT_EQ(list[0].supportAt, t - 5000);
}

TEST_P(BuddyStore, FriendshipPointsGoToTheFriendOncePerWindow) {
  ASSERT_EQ(store->MakeBuddies(1, 2, 100), BuddyResult::kDone);
  const int64_t t = 1700000000;
  EXPECT_EQ(store->GiveBuddyPoint(1, 2, 10, t, 86400), BuddyResult::kDone);
  // The window runs from the last gift and not by calendar day: 86399 seconds is one too few,
  // 86400 is enough.
  EXPECT_EQ(store->GiveBuddyPoint(1, 2, 10, t + 86399, 86400), BuddyResult::kRefused);
  EXPECT_EQ(store->GiveBuddyPoint(1, 2, 10, t + 86400, 86400), BuddyResult::kDone);
  EXPECT_EQ(store->GiveBuddyPoint(1, 3, 10, t, 86400), BuddyResult::kRefused);  // not a friend
  proto::UserValues v;
  ASSERT_TRUE(store->LoadUser(2, &v));
  // Two granted gifts of 10 make 20; the refused calls added nothing.
  EXPECT_EQ(v.buddyPoint, 20);
  ASSERT_TRUE(store->LoadUser(1, &v));
  EXPECT_EQ(v.buddyPoint, 0);
}

TEST_P(BuddyStore, ListsStayWithinTheirLimitsAndRefuseStrangersAndOneself) {
  EXPECT_EQ(store->MakeBuddies(1, 1, 2), BuddyResult::kRefused);
  EXPECT_EQ(store->MakeBuddies(1, 99, 2), BuddyResult::kRefused);
  EXPECT_EQ(store->MakeBuddies(1, 2, 2), BuddyResult::kDone);
  EXPECT_EQ(store->MakeBuddies(2, 1, 2), BuddyResult::kDone);  // already friends: nothing doubles
  EXPECT_EQ(store->MakeBuddies(1, 3, 2), BuddyResult::kDone);
  EXPECT_EQ(store->MakeBuddies(1, 4, 2), BuddyResult::kRefused);  // 1 is full
  EXPECT_EQ(store->MakeBuddies(4, 2, 2), BuddyResult::kDone);
  // 5 has no friends yet, but 2 already holds 1 and 4: the limit applies to both lists, not just
  // the caller's.
  EXPECT_EQ(store->MakeBuddies(5, 2, 2), BuddyResult::kRefused);  // 2 is full
  EXPECT_EQ(Friends(1), 2u);
  EXPECT_EQ(Friends(2), 2u);

  EXPECT_EQ(store->AddBuddyRequest(5, 5, 1), BuddyResult::kRefused);
  EXPECT_EQ(store->AddBuddyRequest(5, 99, 1), BuddyResult::kRefused);
  EXPECT_EQ(store->AddBuddyRequest(1, 2, 1), BuddyResult::kRefused);  // friends already
  EXPECT_EQ(store->AddBuddyRequest(5, 3, 1), BuddyResult::kDone);
  // This same request already fills 3's limit of 1, yet the repeat is kDone, while a new asker is
  // refused.
  EXPECT_EQ(store->AddBuddyRequest(5, 3, 1), BuddyResult::kDone);     // asked again: still one
  EXPECT_EQ(store->AddBuddyRequest(4, 3, 1), BuddyResult::kRefused);  // 3's requests are full
  EXPECT_EQ(Requests(3), 1u);
  // The account that was asked comes first and the asker second, the reverse of AddBuddyRequest.
  EXPECT_EQ(store->AnswerBuddyRequest(3, 4, true, 2), BuddyResult::kRefused);  // 4 never asked
  EXPECT_EQ(store->DeleteBuddy(1, 5), BuddyResult::kRefused);
  // Either side can end a friendship, and both lists lose an entry: 1 keeps 3 and 2 keeps 4.
  EXPECT_EQ(store->DeleteBuddy(2, 1), BuddyResult::kDone);
  EXPECT_EQ(Friends(1), 1u);
  EXPECT_EQ(Friends(2), 1u);
}

TEST_P(BuddyStore, AFriendshipSettlesTheRequestsBetweenTheTwo) {
  ASSERT_EQ(store->AddBuddyRequest(1, 2, 100), BuddyResult::kDone);
  ASSERT_EQ(store->AddBuddyRequest(2, 1, 100), BuddyResult::kDone);
  ASSERT_EQ(store->AddBuddyRequest(3, 2, 100), BuddyResult::kDone);
  // Clears the requests in both directions between 1 and 2, but 3's request to 2 stays, hence the
  // counts 0 and 1.
  ASSERT_EQ(store->MakeBuddies(2, 1, 100), BuddyResult::kDone);
  EXPECT_EQ(Requests(1), 0u);
  EXPECT_EQ(Requests(2), 1u);
  // Declining uses the request up without making a friendship, so the later acceptance finds
  // nothing to answer.
  EXPECT_EQ(store->AnswerBuddyRequest(2, 3, false, 100), BuddyResult::kDone);
  EXPECT_EQ(Requests(2), 0u);
  EXPECT_EQ(Friends(3), 0u);
  EXPECT_EQ(store->AnswerBuddyRequest(2, 3, true, 100), BuddyResult::kRefused);  // answered already
}

INSTANTIATE_TEST_SUITE_P(Backends, BuddyStore, servertest::kBackends, servertest::BackendName);

}  // namespace
