// The profile push record as the scene sends it: its seven members, the user record's members in
// order with their conditions, and what each member carries.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/net/codec.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social_fixture.h"
#include "stock/stock.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The user record's members in the record's order.
const std::vector<std::string> kUserOrder = {
    "uID",       "platform",      "pay",          "friends",         "createtime",      "fk",
    "year",      "sex",           "photo",        "aka",             "level",           "worlds",
    "shipHold",  "shipLevel",     "portLevel",    "buyedCharacters", "instances",       "vip",
    "shop",      "mBox",          "rewardedVideo", "deviceInfo",      "newUpdateQuests", "calendarGifts",
    "collectedReward", "orders",  "additionalIslands", "event",      "Clicker",         "actions",
    "sales",     "bigsale",       "bulks",        "newSale",         "freebie",         "RushCooldownFriends",
    "RushChoosedFriends", "RushLastKick", "RushTimeOfLastKick", "gameRatingSave"};

// Two pushes are looked at: the one the island sends as it loads and the one the periodic save
// makes. State that only exists after the load, or that a test changes then, shows up in the
// second.
class PushRecord : public SocialTest {
 protected:
  // The scene pushes at its first frame; RunSeconds(180) makes the periodic push.
  json::value FirstPush() {
    // Loads the island anew on each call, so a test can loop over stored values and get a real
    // first push for each.
    LoadIsland();
    return Pushed();
  }
  json::value PeriodicPush() {
    // One second more than the interval, so a save falls inside the run wherever in the interval
    // it starts.
    RunSeconds(UserController::kSaveInterval + 1);
    return Pushed();
  }
  static const json::value& User(const json::value& record) { return record.at("user"); }
  static bool Has(const json::value& record, const char* member) {
    return User(record).as_object().contains(member);
  }
  // The members of the user record, each where the order puts it.
  static void ExpectInOrder(const json::value& record) {
    // The expected list is the fixed order cut down to the members present, so optional members
    // may be missing. A member that is out of place, or not in the order at all, still fails: the
    // record's own names are compared whole.
    std::vector<std::string> expected;
    for (const auto& m : kUserOrder)
      if (User(record).as_object().contains(m)) expected.push_back(m);
    EXPECT_EQ(MemberNames(User(record)), expected);
  }
};

TEST_F(PushRecord, SevenMembersInOrderSentAsTheFullPush) {
  const json::value record = FirstPush();
  EXPECT_EQ(MemberNames(record),
            (std::vector<std::string>{"user", "worlds", "ach", "friendsIDs", "friends", "quests", "stock"}));
  // The fields' order enters the checksum.
  EXPECT_EQ(RequestKeys(), (std::vector<std::string>{"ctr", "act", "uID", "data"}));
  EXPECT_EQ(*sn->request.Find("act"), "push");
  EXPECT_EQ(*sn->request.Find("uID"), "test-device-0001");
  ExpectInOrder(record);
  EXPECT_EQ(User(record).at("uID"), "test-device-0001");
  EXPECT_EQ(uc->userID, "test-device-0001");
  EXPECT_EQ(User(record).at("platform"), "Android");
  const auto& device = User(record).at("deviceInfo").as_object();
  EXPECT_EQ(MemberNames(device), (std::vector<std::string>{"appversion", "osVersion", "deviceModel",
                                                           "calculatedDeviceTime"}));
  // The island's world is rebuilt from the live state.
  EXPECT_TRUE(record.at("worlds").at("81").as_object().contains("zones"));
}

// The five social members come and go together. They depend on the friends list being loaded, not
// on a login: a player who never logged in still sends them, with null for fk, sex and aka and the
// text "0" for the year.
TEST_F(PushRecord, TheSocialMembersWaitForTheFriendsList) {
  struct Case {
    const char* name;
    bool periodic;
    bool social;
  };
  const Case cases[] = {
      {"first frame: the friends are not loaded yet", false, false},
      {"the first periodic push of a player who never logged in", true, true},
  };
  LoadIsland();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case reads the push made by the load above; the second plays on in the same scene.
    const json::value record = c.periodic ? PeriodicPush() : Pushed();
    for (const char* m : {"fk", "year", "sex", "photo", "aka"}) EXPECT_EQ(Has(record, m), c.social) << m;
    if (!c.social) continue;
    EXPECT_TRUE(User(record).at("fk").is_null());
    EXPECT_EQ(User(record).at("year"), "0");
    EXPECT_TRUE(User(record).at("sex").is_null());
    EXPECT_TRUE(User(record).at("aka").is_null());
    // Without a social id the link still has the picture address and the query.
    EXPECT_EQ(eng::net::base64Decode(std::string(User(record).at("photo").as_string())),
              server.url("/graph/") + "/picture?width=75&height=75");
    ExpectInOrder(record);
  }
}

// The creation time is sent while the stored value is absent or 0. Sending it stores it, so the
// periodic push that follows leaves it out. A stored 1600000000 is neither sent nor overwritten.
TEST_F(PushRecord, CreateTimeOncePerInstallation) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool firstPushSendsIt;
  };
  const Case cases[] = {{"fresh installation", std::nullopt, true},
                        {"stored 0: not pushed yet", 0, true},
                        {"pushed before", 1600000000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored)
      eng::Prefs::SetInt("createtime", *c.stored);
    else
      eng::Prefs::DeleteKey("createtime");
    const json::value first = FirstPush();
    EXPECT_EQ(Has(first, "createtime"), c.firstPushSendsIt);
    const int now = static_cast<int>(kServerTime);
    if (c.firstPushSendsIt) EXPECT_EQ(User(first).at("createtime"), now);
    // The stored value is only read when the first push does not send the time, and the one such
    // case has a value.
    EXPECT_EQ(eng::Prefs::GetInt("createtime"), c.firstPushSendsIt ? now : *c.stored);
    EXPECT_FALSE(Has(PeriodicPush(), "createtime"));
  }
}

// Both pay and vip are taken from the stored vip number. The difference is at zero: vip is still
// sent as 0, while pay is left out. A stored 1 gives 1 in both.
TEST_F(PushRecord, PayOnlyFromTheFirstPurchase) {
  struct Case {
    std::optional<int> vip;
    bool pay;
    int sent;
  };
  for (const Case& c : {Case{std::nullopt, false, 0}, Case{0, false, 0}, Case{1, true, 1},
                        Case{1700000000, true, 1700000000}}) {
    // The trace shows -1 for an absent key, to tell it from the stored 0.
    SCOPED_TRACE(c.vip.value_or(-1));
    if (c.vip)
      eng::Prefs::SetInt("vip", *c.vip);
    else
      eng::Prefs::DeleteKey("vip");
    const json::value record = FirstPush();
    EXPECT_EQ(Has(record, "pay"), c.pay);
    if (c.pay) EXPECT_EQ(User(record).at("pay"), c.sent);
    EXPECT_EQ(User(record).at("vip"), c.sent);
  }
}

TEST_F(PushRecord, EventAndClickerTravelAsJsonTextsOfTheSavedUser) {
  struct Case {
    const char* name;
    const char* savedMembers;
  };
  const Case cases[] = {{"without either", "{}"},
                        {"with both", R"({"event": {"id": 7, "points": [1, 2]}, "Clicker": {"level": 3}})"},
                        {"with the event only", R"({"event": {"id": 7}})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The saved user is the default save with the case's members laid over it. It has to be stored
    // before FirstPush, which loads the island.
    json::object user = json::parse(UserController::ReadDefaultSaveFile("DefaultSaveData/Save")).as_object();
    const json::object extra = json::parse(c.savedMembers).as_object();
    for (const auto& [k, v] : extra) user[k] = v;
    eng::Prefs::SetString("User", json::serialize(user));
    const json::value record = FirstPush();
    for (const char* member : {"event", "Clicker"}) {
      // Presence must match both ways: a member the save lacks may not appear in the record, not
      // even empty.
      ASSERT_EQ(Has(record, member), extra.contains(member)) << member;
      if (!extra.contains(member)) continue;
      // A text holding JSON, not a nested object.
      ASSERT_TRUE(User(record).at(member).is_string());
      // Parsed and compared as values, so spacing or member order in the text does not matter.
      EXPECT_EQ(json::parse(User(record).at(member).as_string()), extra.at(member));
    }
    ExpectInOrder(record);
  }
}

// The records are set after the load, so the periodic push is the one to read. Mission counts
// become members numbered from 1: [3, 0] gives "1":3 and "2":0, and a record without counts sends
// finished alone.
TEST_F(PushRecord, QuestsFromTheStoredRecords) {
  LoadIsland();
  uc->questData.Clear();
  uc->questData.Set("12", R"({"finish": 0, "missionAndCount": [3, 0]})");
  uc->questData.Set("40", R"({"finish": 1700000000, "missionAndCount": [5]})");
  // A finish stored as text is sent as a number: "2" becomes 2.
  uc->questData.Set("41", R"({"finish": "2"})");
  // A record that cannot be read is left out and logged; the other quests still go.
  uc->questData.Set("99", "not a record");
  const json::value quests = PeriodicPush().at("quests");
  EXPECT_EQ(json::serialize(quests), R"({"12":{"finished":0,"1":3,"2":0},"40":{"finished":1700000000,"1":5},)"
                                     R"("41":{"finished":2}})");
  EXPECT_TRUE(Logged("quest 99"));
}

TEST_F(PushRecord, FriendsHoldTheBuiltInFriendWithoutALogin) {
  LoadIsland();
  const json::value first = Pushed();
  EXPECT_TRUE(first.at("friendsIDs").as_array().empty());  // 0.5 s before the friends manager adds it
  // By now the built-in friend is in the list. Its id stands in friendsIDs and is the key of its
  // record in friends, so the two members have to agree.
  const json::value record = PeriodicPush();
  EXPECT_EQ(json::serialize(record.at("friendsIDs")), R"(["1"])");
  EXPECT_EQ(MemberNames(record.at("friends")), std::vector<std::string>{"1"});
  EXPECT_EQ(record.at("friends").at("1").at("uid"), "1");
  EXPECT_EQ(record.at("friends").at("1").at("aka"), "flash:1382952379733");
}

// The stock is changed after the load, so a push that still held the loaded value would fail.
TEST_F(PushRecord, TheStockIsTheCurrentOne) {
  LoadIsland();
  stock->SetStockValue(3, 700);
  EXPECT_EQ(json::serialize(PeriodicPush().at("stock").at("3")), "700");
  // On a treasure island its own stock goes, not the home one.
  uc->isTreasureIsland = 1;
  stock->sidAndCount.islandStock = {{40, 6}};
  const json::value record = PeriodicPush();
  // The whole member is compared, so the 700 set above may not slip in beside the island's own
  // stock.
  EXPECT_EQ(json::serialize(record.at("stock")), R"({"40":6})");
}

// Stored values go in before the load and live state after it; one periodic push has to gather
// both into the user record.
TEST_F(PushRecord, TheUserRecordCarriesThePlayersState) {
  eng::Prefs::SetInt("AllFriendsCount", 4);
  eng::Prefs::SetInt("zeroPriceCount", 2);
  eng::Prefs::SetString("AdditionalIslands", R"({"Isle2":"81"})");
  eng::Prefs::SetString("RushChoosedFriends", R"(["f2"])");
  eng::Prefs::SetInt("RushLastKick", 11);
  LoadIsland();
  uc->userLevel = 7;
  uc->openZones = {1, 4};
  uc->shipLevel = 2;
  uc->portLevel = 3;
  uc->openCharacters.AddOpenCharacter(162);
  uc->instanceData.Set("9", R"({"room":1})");
  stock->shipSidAndCount = {{30, 2}};
  stock->shopData = {{100, 3}};
  const json::value user = User(PeriodicPush());
  // The count comes from the stored AllFriendsCount and not from the friends list, which the
  // record sends separately.
  EXPECT_EQ(user.at("friends"), 4);
  EXPECT_EQ(user.at("level"), 7);
  // Inside the user record, worlds is the list of open zones; the top-level member of the same
  // name holds the world data.
  EXPECT_EQ(json::serialize(user.at("worlds")), "[1,4]");
  EXPECT_EQ(json::serialize(user.at("shipHold")), R"({"30":2})");
  EXPECT_EQ(user.at("shipLevel"), 2);
  EXPECT_EQ(user.at("portLevel"), 3);
  // The test adds only 162, yet the list it expects holds 163 as well, both free and in no
  // instance.
  EXPECT_EQ(json::serialize(user.at("buyedCharacters")),
            R"([{"_SID":162,"_busy":false,"_instanceSID":0},{"_SID":163,"_busy":false,"_instanceSID":0}])");
  // Each instance record is sent as a text inside the object, hence the escaped quotes.
  EXPECT_EQ(json::serialize(user.at("instances")), R"({"9":"{\"room\":1}"})");
  EXPECT_EQ(json::serialize(user.at("shop")), R"({"100":3})");
  // Taken from the stored zeroPriceCount.
  EXPECT_EQ(user.at("orders"), 2);
  // Stored JSON texts such as this one are sent on unchanged, as strings and not as nested
  // objects.
  EXPECT_EQ(user.at("additionalIslands"), R"({"Isle2":"81"})");
  EXPECT_EQ(user.at("RushChoosedFriends"), R"(["f2"])");
  // Never stored in this test: an absent text is sent as an empty string and an absent number as
  // 0, so the member itself is still there.
  EXPECT_EQ(user.at("RushCooldownFriends"), "");
  EXPECT_EQ(user.at("RushLastKick"), 11);
  EXPECT_EQ(user.at("RushTimeOfLastKick"), 0);
  EXPECT_EQ(user.at("newSale"), "");
  // The invite-reward stage as the save last held it.
  EXPECT_EQ(user.at("freebie"), "0");
}

}  // namespace
}  // namespace sky::test
