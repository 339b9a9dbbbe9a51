// The castle: what a friend's record shows at the first frame, a guest's tap, picking and opening
// views with their messages, the bonus on a timer, its construction, and a visit that must not
// open the friend's zone in the player's own save.
#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "input/replace.h"
#include "engine/ui/label.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/castle.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "social/friends_manager.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade_fixture.h"
#include "ui/hold_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// The sid is both the key in the config's storage and the value a window or request must carry for
// this castle.
constexpr const char* kCastleSid = "2866";
// The same number keys the castle in the player's saved units and in the friend's record, which
// lets the two be matched.
constexpr int kPlacement = 7;

// Two construction levels, then the views Stone (limit 100, bonus 100 s), Ice (200) and Golden
// (300, an iOS-only update).
std::string CastleConfig() {
  // The views' "u" points into "updates" below: 1 is available on Android and 2 on iOS. "l" is the
  // tribute limit and "t" the bonus period in seconds, and both differ from view to view so that a
  // test can tell which one was used.
  json::value config = json::parse(kTradeConfig);
  json::object& storage = config.as_object()["storage"].as_object();
  storage[kCastleSid] = json::parse(R"({
    "type": "Castle", "title": "Castle", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 20}}, "req": [{"t": 60}, {"t": 30}],
              "rew": [{"4": "1"}, {"4": "2"}]},
    "form": {"req": [{"n": "Stone", "l": "100", "tr": "tower_bonus", "t": "100", "v": "", "u": "1"},
                     {"n": "Ice", "l": "200", "tr": "tower_bonus", "t": "200", "v": "", "u": "1"},
                     {"n": "Golden", "l": "300", "tr": "tower_bonus", "t": "300", "v": "", "u": "2"}],
             "obj": [{}, {"10": "2"}, {"11": "1"}]}})");
  storage["10"] = json::object{{"type", "Material"}};
  config.as_object()["updates"] =
      json::parse(R"({"1": {"social": {"Android": "1"}}, "2": {"social": {"iOS": "1"}}})");
  return json::serialize(config);
}

class CastleTest : public TradeTest {
 protected:
  // The loot table pays 7 of item 3 for certain, so the bonus can be checked as an exact gain in
  // coins.
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    eng::Resources::AddText("dataJSON/game", CastleConfig());
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    Treasures::instance()->treasures.UpdateData(json::parse(
        R"({"treasures": {"tower_bonus": {"tower_bonus": {"item": ["3"], "count": ["7"], "probability": ["100"], "try": ["1"]}}}})"));
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"HoldWindow", "CastleWindow", "KnockCastleWindow", "WaitToLoadWindow"});
    SetNow(kT0);
  }
  // Friends() sets this flag on a shared instance. It is put back before the base class cleans up,
  // so the next test starts on the player's own island.
  void TearDown() override {
    App::instance()->isFriendWorld = false;
    TradeTest::TearDown();
  }
  // The stage pictures are indexed by unitLevel: 0 and 1 are the construction, 2 is stone, 3 ice
  // and 4 golden. FLAGS is one string of digits, stored as the record's first formulaId entry.
  Castle* Make(int level, int upgrade, int crafted, std::vector<std::string> flags, int capacity = 0) {
    const UnitData record(kCastleSid, kPlacement, 2, 2, 1, level, upgrade, crafted, std::move(flags), capacity,
                          "Island1");
    Unit* u = RestoreRecord("Castle", record, [](Replace* rep) {
      auto* c = rep->gameObject()->GetComponent<Castle>();
      c->productBonus = bonus_;
      c->stage = {"build_0", "build_1", "stone", "ice", "golden"};
    });
    return static_cast<Castle*>(u);
  }
  // On a friend's island whose castle record is REC (none when null).
  Castle* Friends(const json::value* rec, int savedLevel = 0) {
    // The flag, the friend's id and the friend's data must be in place before Make, because the
    // castle takes its look from them as soon as it runs. SAVEDLEVEL is the level the unit's own
    // record gives, used where the friend's record has no valid view.
    App::instance()->isFriendWorld = true;
    uc->friendID = "fb-ann";
    json::object units;
    if (rec) units[std::to_string(kPlacement)] = *rec;
    uc->friendJsonFile() = json::object{
        {"data", json::object{{"json", json::object{{"worlds", json::object{{"81", json::object{{"units", units}}}}}}}}}};
    return Make(savedLevel, 0, 0, {"100000"});
  }
  static std::string Picture(Unit* u) { return u->sprite()->sprite; }
  // Looks at direct children alone and counts them, so a bubble made twice would show as 2.
  static int Bubbles(Unit* u) {
    int n = 0;
    for (eng::GameObject* child : u->gameObject()->children()) n += child->GetComponent<BonusItem>() != nullptr;
    return n;
  }
  // Empty when the dialog is not shown, so a missing dialog fails the comparison instead of
  // crashing the test.
  std::string DialogMessage() {
    HoldWindow* w = wm->holdWindow();
    return w && w->isShown() && w->descriptionText ? w->descriptionText->text() : std::string();
  }
  // Reads the player's stored record and not the live unit, to prove that a change was also
  // written there. Empty when the record or its flags are missing.
  std::string SavedRecordFlags() const {
    const UnitData* r = uc->unitData.Find(std::to_string(kPlacement));
    return r && r->formulaId && !r->formulaId->empty() ? r->formulaId->at(0) : std::string();
  }
  // Keeps the order of the fields, so a test can compare the order they are sent in as well as
  // their names.
  static std::vector<std::string> Keys(const RequestFields& f) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : f) keys.push_back(k);
    return keys;
  }
  // Read by the callback in Make, which captures nothing. The value outlasts a test, so whoever
  // sets it to false has to set it back.
  static inline bool bonus_ = true;
  WindowManager* wm = nullptr;
};

TEST_F(CastleTest, AFriendsRecordShowsItsViewLevelAndTribute) {
  struct Case {
    const char* name;
    const char* rec;
    int level;
    int capacity;
  };
  // The record counts views from 1 and the levels of the views start at 2, so view 3 gives level
  // 4, and view 0 is taken as view 1. A recorded level counts only below 2, while the castle is
  // still being built. View 9 does not exist, so the saved level 3 stays.
  const Case cases[] = {
      {"view 0 is the first", R"({"view": 0, "tribute": {"3": 40}})", 2, 40},
      {"view 1", R"({"view": 1, "tribute": {"3": 40}})", 2, 40},
      {"view 3", R"({"view": 3})", 4, 0},
      {"a level below the views wins", R"({"level": 1, "view": 3})", 1, 0},
      {"a level at the views is ignored", R"({"level": 2, "view": 2})", 3, 0},
      {"kicks replace the tribute", R"({"view": 2, "tribute": {"3": 40}, "kicks": 90})", 3, 90},
      {"a view the castle lacks keeps the saved level", R"({"view": 9})", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::value rec = json::parse(c.rec);
    Castle* castle = Friends(&rec, 3);
    EXPECT_EQ(castle->unitLevel, c.level);
    EXPECT_EQ(castle->capacity, c.capacity);
    eng::Destroy(castle->gameObject());
    RunFrames(1);
  }
}

TEST_F(CastleTest, AGuestsTapLeadsToTheDialogOrTheTributeWindow) {
  const json::value building = json::parse(R"({"level": 1})");
  // The record says level 1, still under construction, so the guest gets a message and no tribute
  // window.
  Castle* c = Friends(&building);
  c->Clicked();
  EXPECT_EQ(DialogMessage(), "flash:1409298573436");
  wm->CloseAllWindows();
  eng::Destroy(c->gameObject());
  RunFrames(1);

  // At the view's limit the castle is full, also for a guest who has not paid today.
  const json::value full = json::parse(R"({"view": 1, "kicks": 100})");
  // Gives the guest an entry without a castle payment. 100 kicks reach Stone's limit of 100, so
  // the castle counts as full before the guest's own payment matters.
  FriendsManager::instance()->AddFriend("fb-ann", "Ann");
  c = Friends(&full);
  c->Clicked();
  EXPECT_EQ(DialogMessage(), "flash:1449507681754");
  wm->CloseAllWindows();
  eng::Destroy(c->gameObject());
  RunFrames(1);

  const json::value open = json::parse(R"({"view": 2, "tribute": {"3": 10}})");
  // Now the castle has room, 10 of Ice's 200, but the guest's entry says the payment was made
  // already. A different message must appear.
  FriendsManager::instance()->fIdAndGiftData["fb-ann"].AddAction(FriendGiftData::friendActions::CASTLE);
  c = Friends(&open);
  c->Clicked();
  EXPECT_EQ(DialogMessage(), "flash:1416840433180");
  wm->CloseAllWindows();
  eng::Destroy(c->gameObject());
  RunFrames(1);

  // Without a guest record the tap is logged and the tribute window opens on the view shown.
  FriendsManager::instance()->fIdAndGiftData.clear();
  c = Friends(&open);
  c->Clicked();
  EXPECT_TRUE(Logged("NOT_CONTAINS_THIS_FRIEND:fb-ann"));
  auto* knock = wm->GetTyped<KnockCastleWindow>(KnockCastleWindow::kTemplateName);
  ASSERT_TRUE(knock && knock->isShown());
  // The window counts views from 0, so the record's view 2 is 1 here.
  EXPECT_EQ(knock->view, 1);
  EXPECT_EQ(knock->sid, kCastleSid);
  wm->CloseAllWindows();
  eng::Destroy(c->gameObject());
  RunFrames(1);

  // A record without "view" opens nothing.
  const json::value noView = json::parse(R"({"tribute": {"3": 10}})");
  // The window still holds the sid of the last opening. Clearing it first means a value found
  // after the tap could only come from a new opening.
  knock->sid.clear();
  c = Friends(&noView, 2);
  c->Clicked();
  EXPECT_EQ(knock->sid, "");
}

TEST_F(CastleTest, PickingAViewSendsItOpeningOneKeepsTheCurrentView) {
  Castle* c = Make(2, 0, kT0 + 50, {"100001"});
  c->ChangeView(0);  // shown already: no message
  EXPECT_TRUE(Keys(c->lastRequest).empty());
  c->Action("1");
  // Opening view index 1 turns the second digit from 0 to 1 and leaves the rest alone. The level
  // and the picture do not change, since opening a view does not switch to it.
  EXPECT_EQ(c->formulaId[0], "110001");
  EXPECT_EQ(c->unitLevel, 2);
  EXPECT_EQ(Picture(c), "stone");
  EXPECT_EQ(SavedRecordFlags(), "110001");
  EXPECT_EQ(Keys(c->lastRequest), (std::vector<std::string>{"ctr", "act", "uID", "id", "wID", "sID", "view"}));
  EXPECT_EQ(*c->lastRequest.Find("ctr"), "castle");
  EXPECT_EQ(*c->lastRequest.Find("act"), "open");
  // The code counts views from 0 and the message from 1, so Action("1") is sent as view 2.
  EXPECT_EQ(*c->lastRequest.Find("view"), "2");
  c->ChangeView(1);
  EXPECT_EQ(Keys(c->lastRequest), (std::vector<std::string>{"ctr", "act", "sID", "id", "uID", "wID", "view"}));
  EXPECT_EQ(*c->lastRequest.Find("ctr"), "Castle");
  EXPECT_EQ(*c->lastRequest.Find("act"), "view");
  EXPECT_EQ(*c->lastRequest.Find("view"), "2");
  EXPECT_EQ(*c->lastRequest.Find("id"), std::to_string(kPlacement));
  EXPECT_EQ(c->unitLevel, 3);
  EXPECT_EQ(Picture(c), "ice");
  // Switching starts the bonus afresh with the new view's period: now plus Ice's 200 seconds. The
  // 50 seconds left from Stone are dropped.
  EXPECT_EQ(c->crafted, kT0 + 200);
}

TEST_F(CastleTest, TheBonusEndsInABubbleThatPaysAndBeginsTheNextPeriod) {
  // The end lies one second after kT0, and the clock is then moved past it, so the bonus is due
  // when the frames run.
  Castle* c = Make(2, 0, kT0 + 1, {"100001"});
  SetNow(kT0 + 2);
  RunSeconds(1.1);
  ASSERT_TRUE(c->needCollect);
  ASSERT_EQ(Bubbles(c), 1);
  const int coins = stock->GetMaterialCount(Stock::COINS);
  c->Clicked();
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 7);
  EXPECT_FALSE(c->needCollect);
  // The tap pays out and starts Stone's next 100 seconds at once. The last digit of the flags
  // stays 1 while a bonus period is running.
  EXPECT_EQ(c->crafted, Unit::Now() + 100);
  EXPECT_EQ(c->formulaId[0].back(), '1');
}

TEST_F(CastleTest, APastConstructionCompletesAndABuiltCastleWithoutBonusShowsNoBubble) {
  // The third argument of the record is the construction's end, five seconds past, so the castle
  // completes in the first frames and asks for confirmation.
  Castle* building = Make(1, kT0 - 5, 0, {"000000"});
  RunSeconds(1.1);
  EXPECT_TRUE(building->needCollect);
  EXPECT_NE(building->gameObject()->GetComponentInChildren<ConstructConfirm>(true), nullptr);
  eng::Destroy(building->gameObject());
  RunFrames(1);
  bonus_ = false;
  Castle* built = Make(2, 0, 0, {"100000"});
  // Set back right after Make has used it, so later castles get their bonus again.
  bonus_ = true;
  RunSeconds(1.1);
  EXPECT_FALSE(built->needCollect);
  EXPECT_EQ(built->gameObject()->GetComponentInChildren<ConstructConfirm>(true), nullptr);
  // A tap while another window is open opens nothing.
  wm->GetWindow("SimpleWindow")->gameObject()->SetActive(true);
  // The castle is picked as for a normal tap, so the open window is what keeps the castle's own
  // from showing.
  Pick(built);
  built->OpenWindow();
  EXPECT_FALSE(wm->GetTyped<CastleWindow>(CastleWindow::kTemplateName)->isShown());
}

TEST_F(CastleTest, AVisitOpensTheFriendsZoneForTheVisitOnly) {
  // A copy taken before the visit, so a zone added to the player's list during it would show as a
  // difference.
  const std::vector<int> zonesBefore = uc->openZones;
  const json::value rec = json::parse(R"({"view": 1})");
  Friends(&rec);
  RunSeconds(1.5);
  EXPECT_EQ(uc->openZones, zonesBefore);
  // A save without "openZones" passes too. If the list was written, it must be as long as it was
  // before the visit.
  EXPECT_FALSE(SavedUser().as_object().contains("openZones") &&
               SavedUser().at("openZones").as_array().size() != zonesBefore.size());
}

}  // namespace
}  // namespace sky::test
