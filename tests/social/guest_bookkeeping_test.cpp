// The guest bookkeeping per friend: records made, refilled on arrival after the midnight, spent and
// copied back at the save, the stored "Friends" table read and written, the visited-today mark and
// the castle's once-a-day action; and the visited friend's record across a visit.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/friends_manager.h"
#include "stock/stock.h"
#include "support/island_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Noon of a day: the midnights around it are a half day away.
constexpr std::int64_t kMidnight = 1'700'006'400;
constexpr std::int64_t kNoon = kMidnight + 43200;
constexpr std::int64_t kNextMidnight = kMidnight + 86400;

constexpr std::string_view kGuestConfig = R"({
  "storage": {"2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
              "285": {"type": "Material"}},
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}]
})";

using Action = FriendGiftData::friendActions;

class GuestBookkeeping : public IslandTest {
 protected:
  GuestBookkeeping() : IslandTest(kGuestConfig) {}
  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    auto* sleeping = eng::GameObject::Create("Clock");
    sleeping->SetActive(false);
    clock = sleeping->AddComponent<UnixTime>();
    clock->serverTime = kNoon;
  }
  void TearDown() override {
    FriendData::instance()->ClearFriendData();
    IslandTest::TearDown();
  }
  // The scene's manager, made afresh as a new scene's would be.
  FriendsManager* Fresh() {
    if (FriendsManager* old = eng::SceneInstance<FriendsManager>::Get()) eng::DestroyImmediate(old->gameObject());
    return FriendsManager::instance();
  }
  // Arrives on friend KEY's island: the scene's manager reads the table there.
  FriendsManager* Arrive(const std::string& key) {
    app->isFriendWorld = true;
    uc->friendID = key;
    FriendsManager* m = Fresh();
    m->ReadFriendData();
    return m;
  }
  FriendsManager* GoHome() {
    app->isFriendWorld = false;
    uc->friendID.clear();
    FriendsManager* m = Fresh();
    m->ReadFriendData();
    return m;
  }
  static json::value Stored() {
    return eng::json::parse(eng::Prefs::GetString(FriendsManager::kStoreKey, "")).value_or(nullptr);
  }
  UnixTime* clock = nullptr;
};

TEST_F(GuestBookkeeping, RecordsRefillOnceADayAndKeepWhatWasSpent) {
  LoadIsland();
  // A friend first met today: made with the previous day's midnight, so the first arrival refills.
  FriendsManager* home = GoHome();
  home->AddFriend("1", "Zozuda");
  ASSERT_NE(home->Find("1"), nullptr);
  EXPECT_EQ(home->Find("1")->refreshTime, kMidnight - 86400);
  EXPECT_EQ(home->Find("1")->freeGifts, 5);
  EXPECT_FALSE(home->CheckVisitToday("1"));
  home->Find("1")->freeGifts = 0;  // nothing left from an older day
  home->SaveFriendData();

  FriendsManager* there = Arrive("1");
  EXPECT_EQ(there->Find("1")->freeGifts, 5) << "refilled on the first arrival";
  EXPECT_EQ(there->Find("1")->refreshTime, kNextMidnight);
  EXPECT_EQ(stock->freeGuestFantasy, 5);
  EXPECT_TRUE(there->CheckVisitToday("1"));

  // Three of the five spent, then home and back the same day: two are left, not five.
  for (int i = 0; i < 3; ++i) {
    bool made = false;
    stock->MakeGuestAction(made);
    EXPECT_TRUE(made);
  }
  there->SaveFriendData();
  EXPECT_EQ(GoHome()->Find("1")->freeGifts, 2);
  EXPECT_EQ(Arrive("1")->Find("1")->freeGifts, 2);
  EXPECT_EQ(stock->freeGuestFantasy, 2);

  // After the midnight the next arrival refills.
  clock->serverTime = kNextMidnight + 1;
  EXPECT_FALSE(GoHome()->CheckVisitToday("1"));
  EXPECT_EQ(Arrive("1")->Find("1")->freeGifts, 5);
}

TEST_F(GuestBookkeeping, EdgesOfTheRefillAndTheRecords) {
  struct Case {
    const char* name;
    std::int64_t refreshTime;  // relative to now
    int stored;
    int freeAfterArrival;
    bool visitedToday;
  };
  const Case cases[] = {
      {"due a second ago refills", -1, 1, 5, true},
      {"due now does not refill and counts as visited", 0, 1, 1, true},
      {"due later keeps the count", 3600, 3, 3, true},
  };
  LoadIsland();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::object record{{"friendId", "7"}, {"friendName", "Ann"}, {"freeGifts", c.stored},
                        {"refreshTime", kNoon + c.refreshTime}, {"actionDic", json::object{}}};
    eng::Prefs::SetString(FriendsManager::kStoreKey, json::serialize(json::object{{"7", record}}));
    FriendsManager* m = Arrive("7");
    EXPECT_EQ(m->Find("7")->freeGifts, c.freeAfterArrival);
    EXPECT_EQ(m->CheckVisitToday("7"), c.visitedToday);
  }
  // A friend without a record is not visited; arriving makes the record, then refills it.
  FriendsManager* home = GoHome();
  EXPECT_FALSE(home->CheckVisitToday("nobody"));
  FriendsManager* there = Arrive("new");
  ASSERT_NE(there->Find("new"), nullptr);
  EXPECT_EQ(there->Find("new")->freeGifts, 5);
  EXPECT_EQ(stock->freeGuestFantasy, 5);
  // An existing record is never replaced, even under a new name.
  there->AddFriend("new", "Renamed");
  there->Find("new")->freeGifts = 1;
  there->AddFriend("new", "Again");
  EXPECT_EQ(there->Find("new")->friendName, "");
  EXPECT_EQ(there->Find("new")->freeGifts, 1);
}

TEST_F(GuestBookkeeping, TheCastleActionComesBackAfterTheMidnight) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> at;  // the action's stored time relative to now; none: never done
    bool available;
  };
  const Case cases[] = {
      {"never done", std::nullopt, true},
      {"due a second ago", -1, true},
      {"due now is not yet", 0, false},
      {"due tonight", 3600, false},
  };
  LoadIsland();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FriendGiftData record;
    if (c.at) record.actionDic[Action::CASTLE] = std::int32_t(kNoon + *c.at);
    EXPECT_EQ(record.CheckAction(Action::CASTLE), c.available);
  }
  FriendGiftData record;
  record.AddAction(Action::CASTLE);
  EXPECT_EQ(record.actionDic.at(Action::CASTLE), kNextMidnight);
  EXPECT_FALSE(record.CheckAction(Action::CASTLE));
  record.RefreshAction(Action::FAIR);
  EXPECT_FALSE(record.actionDic.contains(Action::FAIR)) << "a refresh records nothing new";
  clock->serverTime = kNextMidnight + 1;
  EXPECT_TRUE(record.CheckAction(Action::CASTLE));
  record.AddAction(Action::CASTLE);
  EXPECT_EQ(record.actionDic.at(Action::CASTLE), kNextMidnight + 86400);
}

TEST_F(GuestBookkeeping, TheStoredTableRoundTripsAndReadsNumbersFromText) {
  struct Case {
    const char* name;
    const char* stored;  // under "Friends"
    std::map<std::string, std::pair<int, int>> records;  // key -> free actions, refresh time
  };
  const Case cases[] = {
      {"numbers", R"({"1": {"friendId": "1", "friendName": "Z", "freeGifts": 4, "refreshTime": 1700000000,
                      "actionDic": {"CASTLE": 1700050000}}})",
       {{"1", {4, 1700000000}}}},
      {"texts", R"({"9": {"friendId": "x", "friendName": "N", "freeGifts": "2", "refreshTime": "1699990000",
                      "actionDic": {}}})",
       {{"9", {2, 1699990000}}}},
      {"no table", "", {}},
      {"no JSON", "{{", {}},
      {"a record that is no object is left out", R"({"1": 5, "2": {"freeGifts": 1, "refreshTime": 3}})",
       {{"2", {1, 3}}}},
  };
  LoadIsland();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Prefs::SetString(FriendsManager::kStoreKey, c.stored);
    FriendsManager* m = GoHome();
    EXPECT_EQ(m->fIdAndGiftData.size(), c.records.size());
    for (const auto& [key, want] : c.records) {
      ASSERT_NE(m->Find(key), nullptr) << key;
      EXPECT_EQ(m->Find(key)->friendId, key) << "the record's key, not the stored member";
      EXPECT_EQ(m->Find(key)->freeGifts, want.first);
      EXPECT_EQ(m->Find(key)->refreshTime, want.second);
    }
  }
  // Written back: the members in their order, numbers as JSON numbers, actions by name.
  eng::Prefs::SetString(FriendsManager::kStoreKey, cases[0].stored);
  GoHome()->SaveFriendData();
  const json::value saved = Stored();
  ASSERT_TRUE(saved.is_object());
  const json::object& one = saved.at("1").as_object();
  std::vector<std::string> members;
  for (const auto& kv : one) members.emplace_back(kv.key());
  EXPECT_EQ(members, (std::vector<std::string>{"friendId", "friendName", "freeGifts", "refreshTime", "actionDic"}));
  EXPECT_TRUE(one.at("freeGifts").is_int64());
  EXPECT_EQ(one.at("refreshTime").as_int64(), 1700000000);
  EXPECT_EQ(one.at("actionDic").at("CASTLE").as_int64(), 1700050000);
}

TEST_F(GuestBookkeeping, ASaveBeforeTheTableIsReadKeepsTheStoredOne) {
  LoadIsland();
  const std::string stored = R"({"1":{"friendId":"1","friendName":"Z","freeGifts":3,"refreshTime":5,"actionDic":{}}})";
  eng::Prefs::SetString(FriendsManager::kStoreKey, stored);
  FriendsManager* m = Fresh();
  EXPECT_FALSE(m->isRead());
  m->SaveFriendData();
  EXPECT_EQ(eng::Prefs::GetString(FriendsManager::kStoreKey, ""), stored);
  m->ReadFriendData();
  m->SaveFriendData();
  EXPECT_EQ(Stored().at("1").at("freeGifts").as_int64(), 3);
}

TEST_F(GuestBookkeeping, TheVisitedFriendCarriesTheSaveAndForgetsItAtHome) {
  LoadIsland();
  FriendData* fd = FriendData::instance();
  FriendTable friends;
  friends.Set("1", FacebookFriendData("Zozuda", "1", 20, "", ""));
  fd->SetFriendData("1", "me", R"({"user": {"level": 20}})", friends, "u-1");
  EXPECT_TRUE(fd->isFriendIsland());
  EXPECT_EQ(fd->userId, "me");
  EXPECT_EQ(fd->friendUId, "u-1");
  EXPECT_TRUE(fd->neighbors.ContainsKey("1"));
  EXPECT_EQ(eng::json::path(fd->GetFriendData(), {"user", "level"})->as_int64(), 20);
  fd->ClearFriendData();
  EXPECT_FALSE(fd->isFriendIsland());
  EXPECT_TRUE(fd->userId.empty());
  EXPECT_FALSE(fd->neighbors.ContainsKey("1"));
  EXPECT_TRUE(fd->GetFriendData().is_null());
  EXPECT_EQ(fd->friendUId, "u-1") << "the friend's user id stays";
  // A save that is no JSON leaves no document.
  fd->SetFriendData("2", "me", "not json", friends, "u-2");
  EXPECT_TRUE(fd->GetFriendData().is_null());
}

}  // namespace
}  // namespace sky::test
