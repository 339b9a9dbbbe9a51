#pragma once
// An island scene for the trade features: the order board before the player state (which loads it),
// a 10 x 10 island in one open zone, a server clock at a fixed time, a small configuration of
// materials, a barter and a trade building, and an order asset written for the cases.
#include <boost/json/value.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/unix_time.h"
#include "save/user_controller.h"
#include "support/devserver_process.h"
#include "support/engine_fixture.h"
#include "support/reply_pending.h"
#include "units/unit.h"

namespace sky {
class Island;
class Replace;
class TradeManager;
class WindowManager;
class Stock;
class SocialFriendsManager;
}  // namespace sky

namespace sky::test {

// Materials 10 to 14 and 20 to 22; 2514 the event currency. Barter 2960 (start level 2): order "a"
// takes 3 of item 10 for 2 of 20, "b" 4 of 11 for 1 gem, "c" 2 of 10 for 5 of 2514, between kT0 and
// kT0 + 1000. Barter 2961 has no "start"; 2962 is no barter type; 2963's second order lacks
// "result". Trade building 179, port 789 and archive 397: two construction levels of 60 s and 120 s, level 1 needs
// a worker. Ship 790: three upgrades adding 15, 20 and 30 to the hold, of 60, 120 and 300 s, the
// first needing a worker; tent 816 holds it.
inline constexpr std::string_view kTradeConfig = R"({
  "storage": {
    "2": {"type": "Material", "mtype": "3"}, "3": {"type": "Material", "mtype": "3"},
    "4": {"type": "Material", "mtype": "3"}, "5": {"type": "Material", "mtype": "3", "title": "Gems", "preview": "gems"},
    "164": {"type": "Material", "mtype": "3"},
    "2514": {"type": "Material", "mtype": "3", "title": "Trade seal", "preview": "trade_seal"},
    "10": {"type": "Material", "mtype": "0", "title": "Wheat", "preview": "wheat"},
    "11": {"type": "Material", "mtype": "0", "title": "Corn", "preview": "corn"},
    "12": {"type": "Material", "mtype": "0", "preview": "carrot"},
    "13": {"type": "Material", "mtype": "0", "preview": "nectar"},
    "14": {"type": "Material", "mtype": "0", "preview": "wood"},
    "20": {"type": "Material", "mtype": "0", "title": "Flour", "preview": "flour"},
    "21": {"type": "Material", "mtype": "0", "preview": "bread"},
    "22": {"type": "Material", "mtype": "0", "preview": "milk"},
    "2960": {"type": "Barter", "title": "Trader", "IconView": "barter_swap", "area": {"w": "1", "h": "1"},
             "tStart": {"Android": "1700000000"}, "tEnd": {"Android": "1700001000"}, "start": "2",
             "orders": {"a": {"need": {"10": 3}, "result": {"20": 2}},
                        "b": {"need": {"11": 4}, "result": {"5": 1}},
                        "c": {"need": {"10": 2}, "result": {"2514": 5}}}},
    "2961": {"type": "Barter", "title": "Open trader", "tStart": {"Android": "0"}, "tEnd": {"Android": "2000000000"},
             "orders": {"a": {"need": {"10": 1}, "result": {"11": 1}}}},
    "2962": {"type": "Trader", "title": "Not a barter", "orders": {"a": {"need": {"10": 1}, "result": {"11": 1}}}},
    "2963": {"type": "Barter", "title": "Broken trader", "tStart": {"Android": "0"}, "tEnd": {"Android": "2000000000"},
             "orders": {"a": {"need": {"10": 1}, "result": {"11": 1}}, "b": {"need": {"10": 1}},
                        "c": {"need": {"11": 1}, "result": {"10": 1}}}},
    "179": {"type": "Trade", "title": "Trading post", "area": {"w": "3", "h": "3"},
            "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 20}},
                      "req": {"1": {"t": 60}, "2": {"t": 120}}, "rew": {"1": {"4": "5"}, "2": {"4": "9"}}}},
    "789": {"type": "Port", "title": "Port", "area": {"w": "3", "h": "3"},
            "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 20}},
                      "req": {"1": {"t": 60}, "2": {"t": 120}}, "rew": {"1": {"4": "5"}, "2": {"4": "9"}},
                      "open": [{"1310": "1"}, {}]}},
    "397": {"type": "Storehouse", "title": "Archive", "area": {"w": "2", "h": "2"},
            "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 20}},
                      "req": {"1": {"t": 60}, "2": {"t": 120}}, "rew": {"1": {"4": "5"}, "2": {"4": "9"}}}},
    "790": {"type": "Ship", "title": "Ship",
            "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 20}, "3": {"3": 30}},
                      "req": {"1": {"t": 60, "c": 15}, "2": {"t": 120, "c": 20}, "3": {"t": 300, "c": 30}},
                      "rew": {"1": {"4": "5"}, "2": {"4": "9"}, "3": {"4": "12"}}}},
    "816": {"type": "Tent", "title": "Ship's tent", "area": {"w": "3", "h": "3"}}
  },
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 20}, {"experience": 30}, {"experience": 40},
             {"experience": 50}, {"experience": 60}, {"experience": 70}, {"experience": 80}],
  "crafting": {},
  "ach": {}
})";

// Pool 1 (levels 1 to 4): orders 1 (3 of item 10), 2 (2 of 11), 3 (4 of 12), event order 51 (20).
// Pool 2 (levels 3 to 7): orders 4 (13), 5 (10 again), 6 (14), event orders 52 (21), 53 (22) and
// 54 (10). Event orders pay 2514 from level 4.
inline constexpr std::string_view kTradeAsset = R"({"eventOrdersStartLevel": 4, "eventRewardSid": 2514, "poolList": [
  {"startLevel": 1, "endLevel": 5,
   "orders": [{"ID": 1, "needMaterialSid": 10, "needMaterialCount": 3, "firstRewardSid": 3, "firstRewardCount": 30, "secondRewardSid": 4, "secondRewardCount": 6},
              {"ID": 2, "needMaterialSid": 11, "needMaterialCount": 2, "firstRewardSid": 3, "firstRewardCount": 20, "secondRewardSid": 4, "secondRewardCount": 4},
              {"ID": 3, "needMaterialSid": 12, "needMaterialCount": 4, "firstRewardSid": 3, "firstRewardCount": 40, "secondRewardSid": 4, "secondRewardCount": 8}],
   "eventOrders": [{"ID": 51, "needMaterialSid": 20, "needMaterialCount": 1, "firstRewardSid": 3, "firstRewardCount": 15, "secondRewardSid": 2514, "secondRewardCount": 2}]},
  {"startLevel": 3, "endLevel": 8,
   "orders": [{"ID": 4, "needMaterialSid": 13, "needMaterialCount": 2, "firstRewardSid": 3, "firstRewardCount": 25, "secondRewardSid": 4, "secondRewardCount": 5},
              {"ID": 5, "needMaterialSid": 10, "needMaterialCount": 6, "firstRewardSid": 3, "firstRewardCount": 60, "secondRewardSid": 4, "secondRewardCount": 9},
              {"ID": 6, "needMaterialSid": 14, "needMaterialCount": 5, "firstRewardSid": 3, "firstRewardCount": 50, "secondRewardSid": 4, "secondRewardCount": 7}],
   "eventOrders": [{"ID": 52, "needMaterialSid": 21, "needMaterialCount": 1, "firstRewardSid": 3, "firstRewardCount": 15, "secondRewardSid": 2514, "secondRewardCount": 2},
                   {"ID": 53, "needMaterialSid": 22, "needMaterialCount": 1, "firstRewardSid": 3, "firstRewardCount": 15, "secondRewardSid": 2514, "secondRewardCount": 3},
                   {"ID": 54, "needMaterialSid": 10, "needMaterialCount": 2, "firstRewardSid": 3, "firstRewardCount": 15, "secondRewardSid": 2514, "secondRewardCount": 4}]}
]})";

inline constexpr int kT0 = 1700000000;

class TradeTest : public EngineTest {
 protected:
  void SetUp() override;
  // Stores USER over the built-in new player's "User" (member by member), loads the island scene at
  // kT0 and runs its first frame.
  void LoadIsland(const boost::json::object& user = {});
  // Loads the island scene at kT0 from what the store holds (a game started again) and runs its
  // first frame.
  void EnterIsland();
  // Puts the window registry (with the trade and message windows) and the interface root into the
  // loaded scene.
  WindowManager* AddWindows(const std::vector<std::string>& more = {});
  // Places a unit of SID (template TYPE) at CELL as the island restores it; the load finishes. Null
  // when the unit is gone by then.
  Unit* Restore(const std::string& sid, const std::string& type, eng::Vec2 cell, int id = 7, int level = 1,
                int upgrade = 0);
  // The same from a whole RECORD; BEFOREFIRSTFRAME may set up the placement before the unit starts.
  Unit* RestoreRecord(const std::string& type, const UnitData& record,
                      const std::function<void(Replace*)>& beforeFirstFrame = {});
  // Steps frames in real time (the server's replies come) until DONE or the time-out.
  static bool RunUntil(const std::function<bool()>& done, double seconds = 10);
  // The start's own requests answered and what their replies set off later done: the time check
  // closes the wait window 0.1 s after it looked at its reply, which would close a test's first
  // wait window. For tests against the server, before their first step.
  static bool SettleTheStart();
  // Makes UIDS the friends who play: "Friend <uid>" at level 5, social ids soc1, soc2, … in order,
  // each with its address in PHOTOS (none by default).
  static void PlayingFriends(SocialFriendsManager* friends, const std::vector<std::string>& uids,
                             const std::map<std::string, std::string>& photos = {});
  // What a test checks "before the reply" holds only while the last request is unanswered.
  static bool ReplyPending() { return testsupport::LastReplyPending(); }
  static void SetNow(int t) { UnixTime::instance()->serverTime = t; }
  // For stored pictures: the English texts, the bundles' pictures and a main camera over the island.
  static void SetUpPictures();
  static Island* island();
  static void Pick(Unit* unit);
  // The "User" document as the next save writes it.
  boost::json::value SavedUser() const;

  // The board's draw from the first frame on: the first candidate unless a test says otherwise.
  std::function<int(int)> draw = [](int) { return 0; };
  UserController* uc = nullptr;
  TradeManager* trades = nullptr;
  Stock* stock = nullptr;
};

// The same against the local game server, which reads the configuration the test writes and holds
// the clock at kT0; the transport gives up on a reply held past half a second.
class ServerTradeTest : public TradeTest {
 protected:
  // Starts the server on CONFIG (also the game's built-in text) with serverArgs after its own.
  void StartServer(const std::string& config);
  void TearDown() override;

  std::vector<std::string> serverArgs;
  std::filesystem::path config_;
  testsupport::DevServerProcess server;
};

}  // namespace sky::test
