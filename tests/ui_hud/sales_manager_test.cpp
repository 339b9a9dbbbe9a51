// Which timed offers a player sees: the evaluation of the four sections, the archives and their
// save, the purchases' bookkeeping and the offer that opens by itself.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "hud_fixture.h"
#include "offers/offer_windows.h"
#include "offers/sales_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/hud_strip_items.h"
#include "ui/no_internet_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "world/world_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Feeds offer configurations and saved records to the sales manager under a fixed server clock,
// then checks which offers it lists, which records it keeps and which offer it opens. A test calls
// Load to build the island, then Start to hand over the saved archives and run the first
// evaluation. After that, Pass moves the clock and UpdateOffers evaluates again, while Restart
// carries the archives through JSON into a new manager. An offer is listed under its id and
// section, as in "5_sales", whereas its record sits in the section's archive under the id alone.
constexpr std::int64_t kSalesNow = 1'700'000'000;
constexpr std::int64_t kSalesHour = 3600;

// The goods the offers name, and a zone that can be sold.
constexpr const char* kSalesStorage = R"("storage": {"3": {"type": "Material"}, "5": {"type": "Material"},
                                                "21": {"type": "Material"}, "777": {"type": "Zones"}})";

class SalesTest : public HudTest {
 protected:
  // Loads the island with SECTIONS (the configuration's offer sections, a JSON object's members).
  void Load(const std::string& sections, int level = 3) {
    // The comma is written only when there are sections, so that Load("") still gives valid JSON.
    config = std::string("{") + kSalesStorage + (sections.empty() ? "" : ", " + sections) + "}";
    serverTime = kSalesNow;
    LoadIsland();
    // An awake registry, so that the offer windows open.
    eng::DestroyImmediate(wm->gameObject());
    // The fixture's pointer is replaced as well, because the object it referred to has just been
    // destroyed.
    wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    user->userLevel = level;
    sales = SalesManager::instance();
    // Prices are matched against this name: an entry priced only for "iOS" stays off, one priced
    // for "Android" is offered. It has to be set before Start evaluates, and again on each new
    // manager.
    sales->currentSocialNetwork = "Android";
  }
  // The first evaluation after the saved records (as text: the four archives) are read.
  void Start(const std::string& saved = "{}") {
    const json::value doc = json::parse(saved);
    auto part = [&](const char* k) { return eng::json::find(doc, k); };
    // The order of the arguments matters: the big sales come before the sales. Even with "{}",
    // where no section is found, this call is needed, since UpdateOffers lists nothing until the
    // records have been loaded.
    sales->LoadPromo(part("actions"), part("bigsale"), part("sales"), part("bulks"));
    sales->UpdateOffers();
  }
  // A new scene's manager reading what this one saved.
  void Restart() {
    json::object saved;
    // The result is dereferenced unchecked, so Restart may be used only after Start: before the
    // records are loaded, ArchiveSaveData returns nothing.
    for (const char* a : {"actions", "sales", "bigsale", "bulks"}) saved[a] = *sales->ArchiveSaveData(a);
    eng::Destroy(sales->gameObject());
    // The frame lets the destruction take effect before instance() is asked for the manager again.
    // The clock is left alone, so time passed before a restart still counts after it.
    RunFrames(1);
    sales = SalesManager::instance();
    sales->currentSocialNetwork = "Android";
    Start(json::serialize(saved));
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    // Keys come out in the order in which the offers are iterated, and the tests compare whole
    // vectors, so that order is checked too.
    for (const auto& [k, r] : sales->offers) out.push_back(k);
    return out;
  }
  bool Offered(const std::string& key) const { return sales->offers.ContainsKey(key); }
  // Only the clock moves here. The list of offers stays as it was until UpdateOffers is called.
  void Pass(std::int64_t seconds) { clock->serverTime += seconds; }
  void SimpleWindowOpen() { wm->noInternetWindow()->gameObject()->SetActive(true); }
  void CloseOpenWindows() { wm->CloseAllWindows(); }

  SalesManager* sales = nullptr;
};

// An "actions" entry with the given members besides the goods.
std::string Action(const std::string& id, const std::string& members) {
  // Good "3" is in kSalesStorage, so the goods do not keep such an entry off and the given members
  // decide. They must not be empty, because the comma before them is always written.
  return "\"" + id + "\": {\"items\": {\"3\": \"100\"}, " + members + "}";
}

TEST_F(SalesTest, EachClassCodeStartsAndEndsItsOffersAsItsClassDoes) {
  // Every entry started an hour ago and lasts two; each class answers when asked a day later too.
  struct Case {
    const char* section;
    const char* type;  // "" for none
    bool offered;
    std::int64_t start;  // the record's start, 0 for none made
  } cases[] = {
      {"actions", "0", true, kSalesNow},      {"actions", "2", true, kSalesNow},
      {"actions", "1", true, kSalesNow - kSalesHour}, {"actions", "6", true, kSalesNow - kSalesHour},
      {"actions", "10", true, kSalesNow - kSalesHour}, {"actions", "11", true, kSalesNow - kSalesHour},
      {"actions", "12", true, kSalesNow - kSalesHour}, {"actions", "3", false, 0},
      {"actions", "4", false, 0},        {"actions", "9999", false, 0},
      {"actions", "", false, 0},         {"sales", "", true, kSalesNow - kSalesHour},
      {"sales", "0", true, kSalesNow},        {"bulks", "", true, kSalesNow - kSalesHour},
      {"bigsale", "", true, kSalesNow - kSalesHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " type \"" + c.type + "\"");
    // An empty type leaves the member out altogether instead of writing an empty string, so these
    // rows show what a section does without a type.
    const std::string type = *c.type ? std::string("\"type\": \"") + c.type + "\", " : "";
    Load(std::string("\"") + c.section + "\": {\"5\": {" + type + "\"time\": \"" + std::to_string(kSalesNow - kSalesHour) +
         "\", \"duration\": \"2\", \"order\": \"1\", \"items\": {\"3\": \"1\"}, \"unlock\": {\"quest\": \"\", " +
         "\"level\": \"1\", \"lFrom\": \"1\"}}}");
    Start();
    const std::string key = std::string("5_") + c.section;
    EXPECT_EQ(Offered(key), c.offered);
    // Find yields null when no record was made, which the next line maps to the table's 0.
    const auto* record = sales->ArchiveOf(c.section)->Find("5");
    EXPECT_EQ(record ? (*record)->startTime : 0, c.start);
    // Per player: two hours from the first sight; the others: two hours from "time".
    Pass(kSalesHour + 1);
    sales->UpdateOffers();
    // At 3601 s, an offer that began at "time" is one second past its end, while one that began at
    // first sight has 3599 s of its 7200 left. A start equal to kSalesNow therefore picks out the
    // offers still running.
    EXPECT_EQ(Offered(key), c.offered && c.start == kSalesNow);
  }
}

TEST_F(SalesTest, TheEvaluationsTestsEachKeepAnEntryOff) {
  struct Case {
    const char* name;
    std::string entry;
    bool offered;
    int vip = 0;
    const char* logged = nullptr;
  } cases[] = {
      {"the base entry", Action("9", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "", "level": "1"})"), true},
      {"\"time\" False", Action("9", R"("type": "0", "time": "False", "duration": "5", "unlock": {"quest": "", "level": "1"})"), false},
      {"no \"time\"", Action("9", R"("type": "0", "duration": "5", "unlock": {"quest": "", "level": "1"})"), false},
      {"a price on another platform", Action("9", R"("type": "0", "time": "1", "duration": "5", "price": {"iOS": "99"}, "unlock": {"quest": "", "level": "1"})"), false},
      {"a price on this platform", Action("9", R"("type": "0", "time": "1", "duration": "5", "price": {"Android": "99"}, "unlock": {"quest": "", "level": "1"})"), true},
      {"for players who never paid, to a payer", Action("9", R"("type": "0", "time": "1", "duration": "5", "pay": "1", "unlock": {"quest": "", "level": "1"})"), false, 1},
      {"for players who never paid, to one", Action("9", R"("type": "0", "time": "1", "duration": "5", "pay": "1", "unlock": {"quest": "", "level": "1"})"), true, 0},
      {"goods the game lacks", R"("9": {"type": "0", "time": "1", "duration": "5", "items": {"404": "1"}, "unlock": {"quest": "", "level": "1"}})", false, 0, "Quest 9 has undefined item"},
      {"a zone already open", R"("9": {"type": "0", "time": "1", "duration": "5", "items": {"777": "1"}, "unlock": {"quest": "", "level": "1"}})", false},
      {"a level not reached", Action("9", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "", "level": "4"})"), false},
      {"neither level nor quest", Action("9", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "", "level": ""})"), false},
      {"a quest that is open", Action("9", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "2", "level": ""})"), true},
      {"a quest that is not", Action("9", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "3", "level": ""})"), false},
      {"an open quest and a level not reached", Action("9", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "2", "level": "4"})"), false},
      {"an open quest and the level", Action("9", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "2", "level": "3"})"), true},
      {"a unique offer with level \"false\"", Action("9", R"("type": "1", "time": "1699999000", "duration": "5", "unlock": {"quest": "", "level": "false"})"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for each case, zeros included, so that the payer's value does not carry over into
    // the next one. The key is deleted after the loop for the same reason.
    eng::Prefs::SetInt("vip", c.vip);
    Load("\"actions\": {" + c.entry + "}");
    // These go in after Load, which builds the scene, and before Start, which evaluates. Quest "2"
    // is open and "3" is not; zone "777" counts as open once it has an entry here.
    QuestManager::instance()->openQuests.Set("2", QuestItemData());
    WorldManager::instance()->zonesData.Set("777", "StartIsland");
    Start();
    EXPECT_EQ(Offered("9_actions"), c.offered);
    if (c.logged) EXPECT_TRUE(Logged(c.logged));
  }
  eng::Prefs::DeleteKey("vip");
}

TEST_F(SalesTest, StartAndDurationBoundTheOffer) {
  // Empty quest and level strings do not hold these sales back, unlike an action of type "0",
  // which needs one of them. The times alone decide here.
  Load(R"("sales": {"1": {"time": "1700003600", "duration": "1", "unlock": {"quest": "", "level": "", "lFrom": ""}},
                    "2": {"time": "1584800001", "duration": "40000", "unlock": {"quest": "", "level": "", "lFrom": ""}},
                    "3": {"time": "1584799999", "duration": "40000", "unlock": {"quest": "", "level": "", "lFrom": ""}}})");
  // 2 started 32000 hours less 1 s ago: 40000 hours count as 32000, so it ends in a second; 3 has ended.
  Start();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2_sales"}));
  // The one still to come is put on offer by the first evaluation after its start.
  Pass(kSalesHour);
  sales->UpdateOffers();
  // The clock now equals the first sale's "time" exactly, so the start is inclusive. The second
  // ended at 1700000001, 3599 s earlier.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1_sales"}));
}

TEST_F(SalesTest, APerPlayerOfferRunsOnce) {
  // Both start at first sight and last 7200 s; the first is unlocked by level, the second by an
  // open quest. The "time" of "1" only has to be a usable value, as it does not set their start.
  Load("\"actions\": {" + Action("1", R"("type": "0", "time": "1", "duration": "2", "unlock": {"quest": "", "level": "1"})") + ", " +
       Action("2", R"("type": "0", "time": "1", "duration": "2", "unlock": {"quest": "2", "level": ""})") + "}");
  QuestManager::instance()->openQuests.Set("2", QuestItemData());
  Start();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1_actions", "2_actions"}));
  // The quest closes: its offer runs on to its end.
  QuestManager::instance()->openQuests.Remove("2");
  Pass(kSalesHour);
  sales->UpdateOffers();
  // An offer already running is not dropped when its unlock condition stops holding; halfway
  // through the two hours both are still listed.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1_actions", "2_actions"}));
  // Both end: the quest's offer loses its record too, the level's keeps it and never starts again.
  Pass(kSalesHour + 1);
  sales->UpdateOffers();
  EXPECT_TRUE(Keys().empty());
  // The record that remains is what stops a second run: the level is still reached, but the start
  // it holds is over two hours old.
  EXPECT_TRUE(sales->actionsArchive.ContainsKey("1"));
  EXPECT_FALSE(sales->actionsArchive.ContainsKey("2"));
  Restart();
  Pass(10 * kSalesHour);
  sales->UpdateOffers();
  EXPECT_TRUE(Keys().empty());
  EXPECT_EQ((*sales->actionsArchive.Find("1"))->startTime, kSalesNow) << "the saved start";
}

TEST_F(SalesTest, AGlobalOfferThatIsNotEnabledRunsOnlyInTheSceneThatStartedIt) {
  // It began 10000 s ago and lasts 36000 s, leaving 26000 s. Its end is still far off after the
  // hour that passes below, so running out of time is not what removes it on restart.
  Load(R"("bulks": {"4": {"time": "1699990000", "duration": "10", "enabled": "0", "unlock": {"quest": "", "level": ""}}})");
  Start();
  EXPECT_TRUE(Offered("4_bulks"));
  Pass(kSalesHour);
  sales->UpdateOffers();
  EXPECT_TRUE(Offered("4_bulks")) << "it stays while the scene lives";
  Restart();
  EXPECT_FALSE(Offered("4_bulks")) << "its saved record keeps it off";
}

TEST_F(SalesTest, TheAgressiveChoiceTakesTheHighestOrderAndTheLastOfEqualOnes) {
  // The two entries differ only in id and order, so the order and the position in the
  // configuration decide the choice.
  auto entry = [](const char* id, const char* order) {
    return Action(id, std::string(R"("type": "0", "time": "1", "duration": "5", "agressive": "1", "order": ")") +
                          order + R"(", "unlock": {"quest": "", "level": "1"})");
  };
  struct Case {
    // The ids are always "1" and "2"; chosen names one of them, or is empty when none is picked,
    // as with the two negative orders.
    const char *first, *second, *chosen;
  } cases[] = {{"3", "7", "2"}, {"7", "3", "1"}, {"5", "5", "2"}, {"-1", "-2", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    Load("\"actions\": {" + entry("1", c.first) + ", " + entry("2", c.second) + "}");
    Start();
    EXPECT_EQ(sales->lastOpenAction, c.chosen);
    // Only offers the evaluation newly puts on offer are chosen.
    sales->UpdateOffers();
    // Both offers are still running, yet neither is new to this evaluation, so the earlier choice
    // is cleared rather than repeated.
    EXPECT_EQ(sales->lastOpenAction, "");
  }
}

TEST_F(SalesTest, PurchasesEndOnlyTheActionsBoughtForGood) {
  // The three actions differ in "more": absent, "1" and "0". Only "0" ends the offer on purchase,
  // and only an action that has the member raises ActionBuyed.
  Load("\"actions\": {" + Action("1", R"("type": "0", "time": "1", "duration": "5", "unlock": {"quest": "", "level": "1"})") + ", " +
       Action("2", R"("type": "0", "time": "1", "duration": "5", "more": "1", "unlock": {"quest": "", "level": "1"})") + ", " +
       Action("3", R"("type": "0", "time": "1", "duration": "5", "more": "0", "unlock": {"quest": "", "level": "1"})") +
       R"(}, "bigsale": {"8": {"time": "1699990000", "duration": "10", "unlock": {"quest": "", "level": ""}}})");
  Start();
  int bought = 0;
  SalesManager::ActionBuyed.Add([&] { ++bought; });
  const std::size_t icons = top->salesGrid->gameObject()->children().size();
  // One icon is removed by hand, so a refresh of the grid would show up as the count returning to
  // its former value.
  eng::DestroyImmediate(top->salesGrid->gameObject()->children().front());
  sales->BuyAction("1");
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(top->salesGrid->gameObject()->children().size(), icons - 1) << "no refresh of the icons";
  sales->BuyAction("2");
  sales->BuyAction("3");
  EXPECT_EQ(bought, 2);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1_actions", "2_actions", "8_bigsale"}));
  EXPECT_TRUE((*sales->actionsArchive.Find("3"))->buyed);
  sales->BuyBigsale("8");
  EXPECT_TRUE(Offered("8_bigsale")) << "a bought big sale runs to its end";
  Restart();
  EXPECT_FALSE(Offered("3_actions")) << "bought for good";
  // The handler holds a reference to the local counter, so it must be removed before the test
  // returns.
  SalesManager::ActionBuyed.Clear();
}

TEST_F(SalesTest, TheSaveKeepsTheRecordsAndARestartTakesTheirStartsAsEachClassSays) {
  // All three would still be within their time: the third, from its saved start, runs until
  // 1700336400. Only its buyed flag keeps it off the list.
  Load("\"actions\": {" + Action("1", R"("type": "0", "time": "1", "duration": "99", "unlock": {"quest": "", "level": "1"})") + ", " +
       Action("2", R"("type": "1", "time": "1699000000", "duration": "999", "unlock": {"quest": "", "level": "1"})") + ", " +
       Action("3", R"("type": "2", "time": "1", "duration": "99", "unlock": {"quest": "", "level": "1"})") + "}");
  Start(R"({"actions": {"1": {"sid": "1", "type": "actions", "startTime": 1699990000, "buyed": false},
                        "2": {"sid": "2", "type": "actions", "startTime": 5, "buyed": false},
                        "3": {"sid": "3", "type": "actions", "startTime": 1699980000, "buyed": true},
                        "4": {"sid": "4", "type": "actions", "startTime": 1, "buyed": false}}})");
  EXPECT_EQ((*sales->actionsArchive.Find("1"))->startTime, 1699990000) << "a per-player start is kept";
  EXPECT_EQ((*sales->actionsArchive.Find("2"))->startTime, 1699000000) << "a unique start is the configured one";
  EXPECT_EQ((*sales->actionsArchive.Find("3"))->startTime, 1699980000);
  EXPECT_FALSE(sales->actionsArchive.ContainsKey("4")) << "gone from the configuration";
  EXPECT_EQ(Keys(), (std::vector<std::string>{"1_actions", "2_actions"}));
  // Comparing the text also fixes the order of the members and the start's form as a number, and
  // shows that the dropped record "4" is not written back.
  EXPECT_EQ(json::serialize(*sales->ArchiveSaveData("actions")),
            R"({"1":{"sid":"1","type":"actions","startTime":1699990000,"buyed":false},)"
            R"("2":{"sid":"2","type":"actions","startTime":1699000000,"buyed":false},)"
            R"("3":{"sid":"3","type":"actions","startTime":1699980000,"buyed":true}})");
}

TEST_F(SalesTest, NothingIsEvaluatedBeforeTheSavedRecordsOrOnAFriendsIsland) {
  Load("\"actions\": {" + Action("1", R"("type": "0", "time": "1", "duration": "99", "agressive": "1", "order": "1", "unlock": {"quest": "", "level": "1"})") + "}");
  // The server's list is awaited: the save must not be overwritten by fresh records.
  sales->UpdateOffers();
  EXPECT_TRUE(Keys().empty());
  // An empty result here differs from an archive without records: it tells the saver to leave the
  // stored section alone.
  EXPECT_FALSE(sales->ArchiveSaveData("actions")) << "the save keeps what it holds";
  Start(R"({"actions": {"1": {"sid": "1", "type": "actions", "startTime": 1699990000, "buyed": false}}})");
  EXPECT_EQ((*sales->actionsArchive.Find("1"))->startTime, 1699990000);
  auto* app = eng::GameObject::Create("App")->AddComponent<App>();
  app->isFriendWorld = true;
  sales->offers.Clear();
  // A choice is planted by hand to show that the evaluation clears it even on a friend's island,
  // where it lists no offers.
  sales->lastOpenAction = "1";
  sales->UpdateOffers();
  EXPECT_TRUE(Keys().empty());
  EXPECT_EQ(sales->lastOpenAction, "");
  app->isFriendWorld = false;
}

TEST_F(SalesTest, TheChosenOfferOpensOnceEveryWindowIsClosed) {
  Load("\"actions\": {" + Action("1", R"("type": "0", "time": "1", "duration": "99", "agressive": "1", "order": "1", "unlock": {"quest": "", "level": "1"})") + "}");
  Start();
  ASSERT_EQ(sales->lastOpenAction, "1");
  SimpleWindowOpen();
  // The request does not open the window at once but waits in the background, so time has to run
  // before each check. Two seconds with a window open change nothing; half a second after closing
  // is enough.
  sales->OpenLastAction();
  RunSeconds(2);
  PromoWindow* promo = offer_windows::promoWindow();
  // The window object already exists while it waits, so isShown is what tells whether the offer
  // has opened.
  ASSERT_NE(promo, nullptr);
  EXPECT_FALSE(promo->isShown()) << "it waits for the open window";
  CloseOpenWindows();
  RunSeconds(0.5);
  EXPECT_TRUE(promo->isShown());
  EXPECT_EQ(promo->saleId, "1");
  // The level-up window's call looks for an offer without an id: none opens.
  promo->CloseWindow();
  // The promo window is closed first, so a shown window after the wait could only come from this
  // call.
  sales->OpenPreLastAction();
  RunSeconds(1.5);
  EXPECT_FALSE(promo->isShown());
}

}  // namespace
}  // namespace sky::test
