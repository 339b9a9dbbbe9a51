// The help button of a mission row by its "find": what opens (the shop, the stock, the ship's hold,
// a message, the hold window, the feature help card, an event's window), whether the quest window
// is closed or only hidden, what the item search is asked for, and the sell count it presets.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/network_manager.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "events/farm_contest_manager.h"
#include "minigames/catcher_mini_game.h"
#include "shop/unique_shop_window.h"
#include "periphery/login_notice_window.h"
#include "periphery/rate_window.h"
#include "quest_fixture.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "shop/shop_window.h"
#include "stock/stock.h"
#include "stock/stock_window.h"
#include "trade/trade_manager.h"
#include "support/help_searches.h"
#include "support/scratch.h"
#include "ui/simple_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

const std::string kHelpQuests =
    QuestRecord(50, R"("0")", R"(, "title": "Q", "update": "1")") + "," +
    QuestRecord(51, R"("0")", R"(, "title": "Q", "update": "2")");

// Item 77 is sold in the shop of this island, 78 is not, 79 is hidden; 95 and 96 are
// golden statues.
const std::string kHelpItems = R"(,
    "77": {"type": "Building", "visible": "1", "market": "4", "title": "Mill"},
    "78": {"type": "Building", "visible": "1", "market": "4", "title": "Dairy"},
    "79": {"type": "Building", "visible": "0", "market": "4", "title": "Secret"},
    "95": {"type": "Golden", "title": "Golden hen"},
    "96": {"type": "WalkGolden", "title": "Golden goose"},
    "789": {"type": "Port", "market": "14", "title": "Port"},
    "816": {"type": "Material", "title": "Ship part"},
    "81": {"type": "Island", "shop": {"4": {"77": "1"}}})";

class MissionHelp : public QuestTest {
 protected:
  MissionHelp() : QuestTest(kHelpQuests, "{}", kHelpItems) {}
  void SetUp() override {
    QuestTest::SetUp();
    RegisterStockComponents();
    RegisterTradeComponents();
    NetworkManager::SetQuickCheckOverride([] { return true; });
    Lang::SetTable({{"flash:1449657012197", "Not in stock"},
                    {"flash:1449657367942", "You have none of it yet."},
                    {"flash:1465460214453", "%s came with %s."},
                    {"flash:1471531345511", "Not yet"}},
                   "en");
    LoadWithQuests({});
    // The updates' titles the golden message names.
    json::object& updates = App::GetJsonData("updates")->as_object();
    updates["1"].as_object()["title"] = "the spring update";
    updates["2"].as_object()["title"] = "the summer update";
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride({});
    QuestTest::TearDown();
  }
  // The quest window shown, and a row of quest QID with the mission record MISSION.
  MissionItem* Row(int qid, int find, const std::string& mission, std::vector<int> ids = {}, int need = 1, int have = 0) {
    QuestWindow* window = wm->questWIndow();
    window->gameObject()->SetActive(true);
    auto* row = eng::GameObject::Create("MissionRow")->AddComponent<MissionItem>();
    row->questId = qid;
    row->missionId = 1;
    row->find = find;
    row->data = *eng::json::parse(mission);
    row->tweenUnitSid = std::move(ids);
    row->need = need;
    row->have = have;
    row->collect = eng::json::getString(row->data, "event") == "storage";
    return row;
  }
  bool Shown(const char* name) {
    Window* w = wm->GetWindow(name);
    return w && w->isShown();
  }
};

// What a help leaves behind: the quest window shown, closed (its close event) or hidden.
enum class Quest { Stays, Closed, Hidden };

TEST_F(MissionHelp, EachFindLeadsWhereItsMissionAdvances) {
  const struct Case {
    const char* name;
    int quest, find;
    const char* mission;
    std::vector<int> ids;
    std::map<int, int> stock;
    int portLevel;
    Quest quest_;
    std::vector<const char*> shown;  // the windows shown afterwards
    std::vector<std::string> searched;
  } cases[] = {
      {"find 6: nothing", 50, 6, R"({"event": "storage", "target": [10]})", {10}, {}, 0, Quest::Stays, {}, {}},
      {"find 11: nothing", 50, 11, R"({"event": "storage", "target": [10]})", {10}, {}, 0, Quest::Stays, {}, {}},
      {"find 13: nothing", 50, 13, R"({"event": "storage", "target": [10]})", {10}, {}, 0, Quest::Stays, {}, {}},
      {"find -1: nothing", 50, -1, R"({"event": "storage", "target": [10]})", {10}, {}, 0, Quest::Stays, {}, {}},
      {"find 2: the item in the shop", 50, 2, R"({"event": "buy", "target": [77]})", {77}, {}, 0, Quest::Closed,
       {"ShopWindow"}, {}},
      {"1916 away from its island: the way there, the port in the shop", 1916, 1,
       R"({"controller": "building", "event": "crafting", "target": [10]})", {77}, {}, 0, Quest::Closed,
       {"ShopWindow"}, {}},
      {"760's zone: the feature help card", 760, 1, R"({"controller": "world", "event": "zone", "target": [1003]})",
       {}, {}, 0, Quest::Hidden, {"TerritoryHelpWindow"}, {}},
      {"a zone of another quest: the zone's own help", 50, 1,
       R"({"controller": "world", "event": "zone", "target": [1003]})", {}, {}, 0, Quest::Hidden, {}, {}},
      // The item search closes the windows itself.
      {"first id 2760: the search for 2753", 50, 1, R"({"controller": "building", "event": "crafting"})", {2760},
       {}, 0, Quest::Closed, {}, {"2753"}},
      {"no unit, sold here: the shop", 50, 1, R"({"controller": "building", "event": "crafting", "target": [10]})",
       {77}, {}, 0, Quest::Hidden, {"ShopWindow"}, {}},
      {"no unit, not sold here: the hold window", 50, 1,
       R"({"controller": "building", "event": "crafting", "target": [10]})", {78}, {}, 0, Quest::Hidden,
       {"HoldWindow"}, {}},
      {"no unit, hidden: the hold window", 50, 1, R"({"controller": "building", "event": "crafting", "target": [10]})",
       {79}, {}, 0, Quest::Hidden, {"HoldWindow"}, {}},
      {"1928 without a unit: the message", 1928, 1, R"({"controller": "building", "event": "crafting"})", {78}, {}, 0,
       Quest::Hidden, {"SimpleWindow"}, {}},
      {"2080 without a saved unit: only the quest window closes", 2080, 1,
       R"({"controller": "building", "event": "upgrade", "target": [77]})", {77}, {}, 0, Quest::Closed, {}, {}},
      {"stock, a target held", 50, 3, R"({"controller": "stock", "event": "sell", "target": [816, 10]})", {}, {{10, 3}},
       0, Quest::Closed, {"StockWindow"}, {}},
      {"stock, none held: the message", 50, 3, R"({"controller": "stock", "event": "sell", "target": [10]})", {}, {}, 0,
       Quest::Closed, {"SimpleWindow"}, {}},
      {"ship, 816 not held: the hold", 50, 3, R"({"controller": "ship", "event": "load", "target": [816]})", {}, {}, 1,
       Quest::Closed, {"ShipWindow"}, {}},
      {"ship, a target held", 50, 3, R"({"controller": "ship", "event": "unload", "target": [10]})", {}, {{10, 2}}, 1,
       Quest::Closed, {"ShipWindow"}, {}},
      {"ship, nothing held: the message", 50, 3, R"({"controller": "ship", "event": "load", "target": [10]})", {}, {}, 1,
       Quest::Closed, {"SimpleWindow"}, {}},
      {"ship, no port yet: the port in the shop", 50, 3, R"({"controller": "ship", "event": "load", "target": [816]})",
       {}, {}, 0, Quest::Closed, {"ShopWindow"}, {}},
      {"find 4: the collections", 50, 4, R"({"controller": "stock", "event": "exchange"})", {}, {}, 0, Quest::Closed,
       {"CollectionWindow"}, {}},
      {"find 5 facebook: the login notice", 50, 5, R"({"controller": "social", "event": "facebook"})", {}, {}, 0,
       Quest::Closed, {"LoginNoticeWindow"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [sid, n] : c.stock) Stock::instance()->SetStockValue(sid, n);
    uc->portLevel = c.portLevel;
    MissionItem* row = Row(c.quest, c.find, c.mission, c.ids);
    QuestWindow* window = wm->questWIndow();
    int closes = 0;
    const eng::EventToken token = window->CloseWindowEvent.Add([&closes](Window*) { ++closes; });
    HelpSearches searches;
    row->Help();
    RunSeconds(0.5);
    const Quest left = window->isShown() ? Quest::Stays : closes > 0 ? Quest::Closed : Quest::Hidden;
    EXPECT_EQ(left, c.quest_);
    std::vector<const char*> shown;
    for (const char* name : {"ShopWindow", "StockWindow", "ShipWindow", "SimpleWindow", "HoldWindow",
                             "TerritoryHelpWindow", "CollectionWindow", "LoginNoticeWindow"})
      if (Shown(name)) shown.push_back(name);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.end()),
              std::vector<std::string>(c.shown.begin(), c.shown.end()));
    EXPECT_EQ(searches.Items(), c.searched);
    window->CloseWindowEvent.Remove(token);
    wm->CloseAllWindows();
    for (const char* name : {"ShopWindow", "StockWindow", "ShipWindow", "SimpleWindow", "HoldWindow",
                             "TerritoryHelpWindow", "CollectionWindow", "LoginNoticeWindow", "QuestWindow"})
      if (Window* w = wm->GetWindow(name)) w->gameObject()->SetActive(false);
    for (const auto& [sid, n] : c.stock) Stock::instance()->SetStockValue(sid, 0);
    RunSeconds(1.5);
    eng::Destroy(row->gameObject());
  }
}

TEST_F(MissionHelp, WithoutAPortTheShipHelpShowsThePortInTheShopsBuildingsGroup) {
  uc->portLevel = 0;
  Row(50, 3, R"({"controller": "ship", "event": "load", "target": [816]})")->Help();
  RunSeconds(0.5);
  ShopWindow* shop = wm->shopWindow();
  ASSERT_TRUE(shop && shop->isShown());
  EXPECT_EQ(shop->groupName, "14");
}

TEST_F(MissionHelp, TheStockHelpPresetsWhatTheMissionStillNeeds) {
  Stock::instance()->SetStockValue(10, 2);
  MissionItem* row = Row(50, 3, R"({"controller": "stock", "event": "sell", "target": [10]})", {}, 5, 1);
  row->Help();
  RunSeconds(0.5);
  EXPECT_EQ(QuestManager::instance()->needSellFromQuestCount, 4);
}

TEST_F(MissionHelp, NothingInStockSaysSoThenSearchesTheFirstTarget) {
  const struct Case {
    const char* name;
    int quest;
    const char* targets;
    const char* title;
    const char* text;
  } cases[] = {
      {"a material", 50, "[10, 77]", "Not in stock", "You have none of it yet."},
      {"a golden statue names its update", 50, "[10, 95]", "", "Golden hen came with the spring update."},
      {"the last golden one wins", 51, "[95, 96]", "", "Golden goose came with the summer update."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MissionItem* row =
        Row(c.quest, 3, std::string(R"({"controller": "stock", "event": "sell", "target": )") + c.targets + "}");
    HelpSearches searches;
    row->Help();
    RunSeconds(0.5);
    SimpleWindow* message = wm->simpleWindow();
    ASSERT_TRUE(message && message->isShown());
    EXPECT_EQ(message->titleLabel->text(), c.title);
    EXPECT_EQ(message->messageLabel->text(), c.text);
    EXPECT_TRUE(searches.Items().empty()) << "the search waits for the message to close";
    message->CloseWindow();
    RunSeconds(0.5);
    const json::array first = eng::json::parse(c.targets)->as_array();
    ASSERT_FALSE(searches.Items().empty());
    EXPECT_EQ(searches.Items().front(), eng::json::asString(first.front()));
    // A second close of the message starts no second search.
    const std::size_t after = searches.Items().size();
    message->gameObject()->SetActive(true);
    message->CloseWindow();
    RunSeconds(0.5);
    EXPECT_EQ(searches.Items().size(), after);
    wm->CloseAllWindows();
    RunSeconds(1);
    eng::Destroy(row->gameObject());
  }
}

TEST_F(MissionHelp, EventAndRatingMissionsReachTheirFeatures) {
  LoginNoticeWindow* notice = wm->loginNoticeWindow();
  ASSERT_NE(notice, nullptr);

  Row(50, 12, R"({"controller": "contest", "event": "open"})")->Help();
  EXPECT_TRUE(notice->isShown()) << "logged out, the contest asks for the social login";
  EXPECT_TRUE(wm->questWIndow()->isShown()) << "the quest window stays";
  notice->CloseWindow();

  auto* shop = wm->GetTyped<UniqueShopWindow>("UniqueShopWindow");
  ASSERT_NE(shop, nullptr);
  {
    LogCapture log;
    Row(50, 12, R"({"controller": "catcher", "event": "buy", "map": [3000]})")->Help();
    EXPECT_FALSE(shop->isShown()) << "a scene without the catcher opens no shop";
    EXPECT_TRUE(log.has(eng::log::Level::Error, "no catcher in this scene"));
  }
  eng::GameObject::Create("CatcherMiniGame")->AddComponent<CatcherMiniGame>();
  Row(50, 12, R"({"controller": "catcher", "event": "buy", "map": [3000]})")->Help();
  EXPECT_TRUE(shop->isShown()) << "the catcher's shop, its data loaded on first use";
  EXPECT_EQ(shop->costSid, CatcherMiniGame::instance()->data->keyValuteSid);
  EXPECT_TRUE(wm->questWIndow()->isShown());
  shop->CloseWindow();

  Row(50, 12, R"({"event": "open"})")->Help();
  EXPECT_FALSE(notice->isShown()) << "no controller: nothing";

  Row(50, 5, R"({"controller": "social", "event": "rate"})")->Help();
  RateWindow* rate = wm->rateWindow();
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(rate->isShown());
  EXPECT_TRUE(rate->buttonParticles->activeSelf()) << "the quest's rate prompt sparkles";
  EXPECT_FALSE(rate->checkBox->activeSelf()) << "and has no don't-show-again box";
  EXPECT_FALSE(wm->questWIndow()->isShown());
  rate->CloseWindow();

  NetworkManager::SetQuickCheckOverride([] { return false; });
  Row(50, 5, R"({"controller": "social", "event": "rate"})")->Help();
  EXPECT_FALSE(rate->isShown()) << "offline: the no-internet window instead";
}

}  // namespace
}  // namespace sky::test
