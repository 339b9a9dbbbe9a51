// The event buildings filled alone: the lighthouse raised stage by stage and the basket filled
// piece by piece. Their event window and its end, the event button, the save of a new building, the
// taps, what a finished lighthouse becomes, and the basket's kicks and claims.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "core/templates_manager.h"
#include "core/time_converter.h"
#include "engine/camera.h"
#include "farming/farming_components.h"
#include "stock/stock_window.h"
#include "support/golden.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "progression/help_window.h"
#include "input/replace.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/hfloors.h"
#include "kick_buildings/hfloors_window.h"
#include "kick_buildings/single_floors.h"
#include "kick_buildings/single_floors_window.h"
#include "periphery/login_notice_window.h"
#include "quests/daily_quest_sample.h"
#include "quests/quest_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade_fixture.h"
#include "ui/reward_button.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/open_zone_window.h"

namespace sky {
// Exercises the two event buildings through their records, the clock, taps and their windows,
// without a server. The fixture merges its own entries into the trade configuration before the
// island loads, then restores buildings at cell (4, 4) from records that a test makes up. The
// clock and the frames move separately: SetNow changes what time it is, and what the buildings do
// about it, such as leaving, needs frames to run afterwards. Results are read from the stock, the
// saved records, the event button, the shown windows and the list of quest reports. As the
// buildings share one spot and usually one id, a case removes its building and runs a frame before
// the next is placed.
void RegisterOpenZoneWindowComponents();
}

namespace sky::test {
namespace {
namespace json = boost::json;

// The event lasts 1000 seconds from kT0, and SetUp puts the clock at 10 seconds into it.
constexpr int kEnd = kT0 + 1000;

// Lighthouses of two stages (40 and 100 points) on 2 x 2 cells: 900 timed (no "isTimer") vanishing
// at the end, 901 permanent ("0") leaving its ghost 905, 902 timed ("1") staying, 903 permanent
// ("yes") staying. Baskets of wheat (10) with levels at 1, 2 and 3 kicks paying 10, 20 and 30 coins:
// 910 timed and simple, 911 permanent and simple, 912 timed rating, 913 with one level only.
std::string Config() {
  // Each of these fragments ends with a comma and a space, so they can be joined in front of a
  // further member. A fragment placed last in an object would break the JSON.
  const std::string window = R"("tstartAndroid": ")" + std::to_string(kT0) + R"(", "tendAndroid": ")" +
                             std::to_string(kEnd) + R"(", )";
  const std::string stages = R"("mtower": {"1": {"count": "40"}, "2": {"count": "100"}}, "IconView": "mark", )";
  // The timer argument is either empty or a whole "isTimer" member with its comma. That way a
  // missing member can be tested as well as different values of it.
  const auto lighthouse = [&](const char* sid, const char* timer, const char* burst) {
    return "\"" + std::string(sid) + R"(": {"type": "HFloors", "title": "Lighthouse", "area": {"w": "2", "h": "2"}, )" +
           window + stages + timer + R"("burst": ")" + burst + R"(", "ghost": "905", "bonus": "kickBonus"})";
  };
  const std::string levels = R"("levels": {"1": {"score": "1", "reward": {"3": "10"}},
      "2": {"score": "2", "reward": {"3": "20", "4": "1"}}, "3": {"score": "3", "reward": {"3": "30"}}}, )";
  // The levels are passed in as a fragment, so that 913 can have a single one. The help texts are
  // numbered from 1, as the building asks for them.
  const auto basket = [&](const char* sid, const char* extra, const std::string& lv) {
    return "\"" + std::string(sid) + R"(": {"type": "SingleFloors", "title": "Basket", "area": {"w": "2", "h": "2"}, )" +
           window + lv + extra + R"("rootMaterial": "10", "bonus": "kickBonus", "IconView": "mark",
      "help": {"1": {"text": "basket:1", "BSView": "pic1"}, "2": {"text": "basket:2", "BSView": "pic2"},
               "3": {"text": "basket:3", "BSView": "pic3"}}})";
  };
  // 906: three stages at 100, 250 and 300 points. Stage 1's rows (table order a, b, c): a 2 wheat for
  // 20 points and the bonus (order 2), b 1 corn for 10 (order 1), c 5 carrots bought at 3 gems a piece
  // for 30 (order 1), d 5 energy bought for 10 (order 3). Its rewards: 50 coins, or 5 xp.
  const std::string window906 = R"("906": {"type": "HFloors", "title": "storage:906:title", "description": "storage:906:description",
      "area": {"w": "2", "h": "2"}, )" + window + R"("burst": "1", "chestview": "chest", "rewardView": "1",
      "mtower": {"1": {"count": "100", "icon": "none", "locale": ["stage:1"], "type": {"kicks": [
          {"material": "10", "count": "2", "kicks": "20", "buy": "0", "bonus": "kickBonus", "order": "2", "limit": ""},
          {"material": "11", "count": "1", "kicks": "10", "buy": "0", "bonus": "", "order": "1", "limit": "4"},
          {"material": "12", "count": "5", "kicks": "30", "buy": "1", "bonus": "", "order": "1", "limit": ""},
          {"material": "2", "count": "5", "kicks": "10", "buy": "1", "bonus": "", "order": "3", "limit": ""}]},
        "bonus": {"1": {"items": {"3": "50"}}, "2": {"items": {"4": "5"}}}},
        "2": {"count": "250", "type": {"kicks": [{"material": "10", "count": "1", "kicks": "20", "buy": "0", "order": "1"}]},
              "bonus": {"1": {"items": {"3": "80"}}}},
        "3": {"count": "300", "type": {"kicks": [{"material": "10", "count": "1", "kicks": "20", "buy": "0", "order": "1"}]}}}},
    "12": {"type": "Material", "mtype": "0", "preview": "carrot", "price": {"5": "3"}})";
  // The burst values here decide what a completed lighthouse does: "1" vanishes, "3" leaves the
  // ghost, "0" and "2" both stay. The first fragment also brings the entry for material 12, whose
  // price of 3 gems is the price of a bought carrot.
  return "{" + window906 + ", " + lighthouse("900", "", "1") + ", " + lighthouse("901", R"("isTimer": "0", )", "3") + ", " +
         lighthouse("902", R"("isTimer": "1", )", "0") + ", " + lighthouse("903", R"("isTimer": "yes", )", "2") +
         R"(, "905": {"type": "Decor", "title": "Lamp"}, )" + basket("910", "", levels) + ", " +
         basket("911", R"("isTimer": "0", )", levels) + ", " + basket("912", R"("fType": "1", )", levels) + ", " +
         basket("913", "", R"("levels": {"1": {"score": "1", "reward": {"3": "5"}}}, )") + "}";
}

// The common ground for the building tests; the window and picture fixtures below derive from it.
// It keeps the last opened state in shared managers, so tests clear or restore what they change
// there.
class EventBuildings : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterOpenZoneWindowComponents();
    // Starts from the trade configuration and adds the entries one by one. An entry with an id
    // already in the storage replaces the old one.
    json::value config = *eng::json::parse(kTradeConfig);
    const json::value entries = *eng::json::parse(Config());
    for (const auto& [sid, entry] : entries.as_object())
      config.as_object()["storage"].as_object()[sid] = entry;
    // Has to precede LoadIsland, so that the island and its buildings load with the added entries.
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    LoadIsland({{"levels", 2}});
    // A probability of 100 with one try and a count of 2 makes the kick bonus certain: two of
    // material 4 every time. The exact sums in the tests rest on that.
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(
        R"({"treasures": {"kickBonus": {"kickBonus": {"item": ["4"], "count": ["2"], "probability": ["100"], "try": ["1"]}}}})"));
    wm = AddWindows({"HFloorsWindow", "SingleFloorsWindow", "OpenZoneWindow", "LoginNoticeWindow", "HelpWindow"});
    icons = eng::GameObject::Create("EventIconManager")->AddComponent<EventIconManager>();
    icons->eventButton = eng::GameObject::Create("EventButton");
    icons->eventButton->AddComponent<RewardButton>();
    // The ghost's template.
    TemplatesManager::instance()->AddUnit("905", std::make_shared<const json::value>(*eng::json::parse(
        R"({"name": "905", "components": [], "children": [{"name": "Unit", "layer": "Unit", "components": [
          {"type": "SpriteRenderer", "sprite": "lamp", "bounds": [-0.2, 0, 0.4, 0.5]},
          {"type": "Decor", "sid": "905"}, {"type": "Replace"}]}]})")));
    SetNow(kT0 + 10);
    // Loading may already have filed reports; emptied here so that a test finds its own alone.
    QuestManager::instance()->reported.clear();
  }
  // A building of SID restored at (4, 4) from a record of LEVEL, CAPACITY and LIST (none: just bought).
  template <class Kind>
  Kind* Place(const std::string& sid, int level = 0, int capacity = 0,
              std::optional<std::vector<std::string>> list = std::vector<std::string>{"0", "0", "0"}, int id = 7,
              bool lifted = false) {
    // The list is set after the constructor because it may be absent. No list at all means a
    // building just bought, which is different from an empty one.
    UnitData record(sid, id, 4, 4, 1, level, 0, 0, {}, capacity, "Island1");
    record.formulaId = std::move(list);
    // A unit from the shop is held lifted from its first frame until it is put down.
    return dynamic_cast<Kind*>(RestoreRecord(Kind::kTypeName, record, [lifted](Replace* rep) {
      // Applied through the callback while the building is being restored. Set after Place
      // returned, the flags would come too late, since the building would have had its start
      // without being held.
      rep->fromShop = lifted;
      rep->isUp = lifted;
    }));
  }
  bool Taken(int x, int y) { return island()->Node(x, y)->isWall; }
  // True when at least one of the four cells is taken, so a false result proves that the whole 2 x
  // 2 ground is free. It does not prove that all four are occupied when true.
  bool FootprintTaken() { return Taken(4, 4) || Taken(5, 4) || Taken(4, 5) || Taken(5, 5); }
  // Null once the building has left the save, which is how the tests check its removal.
  const UnitData* Saved(int id = 7) const { return uc->unitData.Find(std::to_string(id)); }
  bool Shown(const char* window) {
    // The list of windows is asked first, so a name that was not added counts as not shown instead
    // of being fetched.
    Window* w = wm->allWindows.contains(window) ? wm->GetWindow(window) : nullptr;
    return w && w->isShown();
  }
  void CloseAll() {
    wm->CloseAllWindows();
    RunFrames(1);
  }
  // The reports of EVENT on SID, each counted after its delay: the delays.
  std::vector<double> Reported(const std::string& event, const std::string& sid) {
    // Returning the delays lets one comparison check the number of reports and their timing: {0.5}
    // means exactly one, half a second later.
    std::vector<double> delays;
    for (const auto& r : QuestManager::instance()->reported)
      if (r.event == event && r.fId == sid) delays.push_back(r.delay);
    return delays;
  }
  // A lighthouse (sids 90x) or a basket.
  TimedEventBuilding* PlaceAny(const std::string& sid, std::optional<std::vector<std::string>> list = std::vector<std::string>{"0", "0", "0"}) {
    // The prefix tells the kinds apart: 900 to 906 are lighthouses, 910 to 913 baskets. The
    // default list has three entries, also for a lighthouse of two stages.
    if (sid.starts_with("90")) return Place<HFloors>(sid, 0, 0, list);
    return Place<SingleFloors>(sid, 0, 0, list);
  }
  WindowManager* wm = nullptr;
  EventIconManager* icons = nullptr;
};

// ---- The event window, the removal and the event button ----

TEST_F(EventBuildings, ATimedBuildingIsActiveThroughItsEndSecondAndLeavesWithItsCellsTheSecondAfter) {
  // Both kinds share this behaviour, so the same steps run for a lighthouse and for a basket. The
  // clock is set back first, because the previous round left it past the end.
  for (const char* sid : {"900", "910"}) {
    SetNow(kT0 + 10);
    auto* b = PlaceAny(sid);
    ASSERT_NE(b, nullptr) << sid;
    EXPECT_TRUE(b->isTimer);
    EXPECT_EQ(b->startEventTime, kT0);
    EXPECT_EQ(b->endEventTime, kEnd);
    EXPECT_TRUE(FootprintTaken());
    // The handle turns false when the building is destroyed. After that b points at nothing and
    // must not be read, so the later checks use the handle.
    eng::Handle<TimedEventBuilding> alive(b);
    SetNow(kEnd);
    RunSeconds(0.5);
    ASSERT_TRUE(alive) << sid << ": the end second is still the event's";
    EXPECT_TRUE(b->IsActive());
    SetNow(kEnd + 1);
    // IsActive follows the clock at once, while the removal needs frames. It is therefore asked
    // here, before the frames that remove the building.
    EXPECT_FALSE(b->IsActive()) << sid;
    RunSeconds(1.2);
    EXPECT_FALSE(alive) << sid << " leaves once the end has passed";
    EXPECT_FALSE(FootprintTaken()) << sid << ": its ground is free at once";
    EXPECT_EQ(Saved(), nullptr) << sid << " leaves the save";
  }
}

// The end comes while the building is lifted, and two seconds pass without effect. One frame after
// it is put down is enough, so the missed end is caught up with straight away rather than after
// another wait.
TEST_F(EventBuildings, ABuildingHeldLiftedAfterTheEndGoesTheFirstFrameItIsPutDown) {
  auto* b = Place<HFloors>("900");
  eng::Handle<HFloors> alive(b);
  b->replace()->isUp = true;
  SetNow(kEnd + 5);
  RunSeconds(2);
  ASSERT_TRUE(alive) << "never while the player holds it";
  b->replace()->isUp = false;
  RunFrames(1);
  EXPECT_FALSE(alive) << "the first frame after it is put down";
}

// The text "yes" is neither absent nor "1", so 903 counts as permanent just like 901 with its "0".
TEST_F(EventBuildings, OnlyTheIsTimerTextOneOrItsAbsenceMakesATimedBuilding) {
  struct Case {
    const char* sid;
    bool timed;
  };
  for (const Case c : {Case{"900", true}, Case{"902", true}, Case{"901", false}, Case{"903", false}}) {
    auto* b = Place<HFloors>(c.sid);
    ASSERT_NE(b, nullptr) << c.sid;
    EXPECT_EQ(b->isTimer, c.timed) << c.sid;
    EXPECT_EQ(icons->checkIsActual != nullptr, c.timed) << c.sid << ": only a timed building claims the button";
    eng::Handle<HFloors> alive(b);
    SetNow(kEnd + 100);
    EXPECT_EQ(b->IsActive(), !c.timed) << c.sid << ": a permanent building ignores the clock";
    RunSeconds(1.5);
    EXPECT_EQ(static_cast<bool>(alive), !c.timed) << c.sid << ": no end for a permanent building";
    if (alive) {
      // A permanent building outlives the end, so it is removed by hand to clear the cells and the
      // id for the next case.
      b->DestroyThisUnit();
      RunFrames(1);
    }
    // The claim would otherwise stay behind and make the next, permanent building look as if it
    // had claimed the button.
    icons->checkIsActual = {};
    SetNow(kT0 + 10);
  }
}

TEST_F(EventBuildings, BeforeItsStartABuildingStandsClosedAndItsClockRuns) {
  // The clock is set back before the building is placed, because it claims the event button as it
  // starts. With the end-second test this fixes the window as kT0 to kEnd, both included.
  SetNow(kT0 - 50);
  auto* b = Place<HFloors>("900");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->IsActive());
  EXPECT_EQ(icons->checkIsActual, nullptr) << "no claim before the start";
  b->Clicked();
  EXPECT_FALSE(Shown("HFloorsWindow"));
  SetNow(kT0);
  EXPECT_TRUE(b->IsActive()) << "the start second opens it";
}

// Two buildings stand in the same event, so their end time is the same and says nothing about who
// holds the button. The click and the picked unit show it.
TEST_F(EventBuildings, TheLastClaimHoldsTheEventButtonWhichLeadsToItsBuilding) {
  auto* first = Place<HFloors>("900", 0, 0, std::vector<std::string>{"0", "0"}, 7);
  auto* second = Place<SingleFloors>("910", 0, 0, std::vector<std::string>{"0", "0", "0"}, 8);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(icons->endTime, kEnd);
  ASSERT_TRUE(icons->clickMethod);
  icons->OnIconClick();
  RunFrames(1);
  EXPECT_EQ(App::instance()->pickedUnit.get(), second->gameObject()) << "the basket claimed last";
  EXPECT_TRUE(Shown("SingleFloorsWindow"));
  EXPECT_EQ(wm->GetTyped<SingleFloorsWindow>("SingleFloorsWindow")->curUnit.get(), second);
  EXPECT_FALSE(Shown("HFloorsWindow"));
  // The test follows the claimer: a completed basket turns the button off.
  EXPECT_TRUE(icons->IsCanShowIcon());
  // Raising the level by hand stands for a claim of every reward. The button asks the building
  // again each time, so nothing has to be told about the change.
  second->unitLevel = second->maxLevel;
  EXPECT_FALSE(icons->IsCanShowIcon());
}

// A new building makes its own list, one "0" for each stage or level: two for 900, three for 910.
// When that list reaches the save depends on whether the building is still being held.
TEST_F(EventBuildings, ANewBuildingGetsItsListAndIsSavedOncePutDown) {
  struct Case {
    const char* sid;
    std::vector<std::string> list;
  };
  for (const Case& c : {Case{"900", {"0", "0"}}, Case{"910", {"0", "0", "0"}}}) {
    auto* b = PlaceAny(c.sid, std::nullopt);
    ASSERT_NE(b, nullptr) << c.sid;
    EXPECT_EQ(b->formulaId, c.list) << c.sid << ": a \"0\" a stage or level";
    ASSERT_NE(Saved(), nullptr);
    ASSERT_TRUE(Saved()->formulaId.has_value());
    EXPECT_EQ(*Saved()->formulaId, c.list) << c.sid << ": saved within its start";
    b->DestroyThisUnit();
    RunFrames(1);
  }
  // Still lifted at its start (the shop's placement): saved the frame after it is put down.
  auto* b = Place<SingleFloors>("910", 0, 0, std::nullopt, 9, true);
  ASSERT_NE(b, nullptr);
  // The purchase confirmed as the placement does it: recorded, then put down.
  uc->BuyUnit(b->gameObject());
  // Buying assigns a new id, so the record is looked up under that one and no longer under the 9
  // the building was placed with.
  const int id = uc->id;
  ASSERT_NE(Saved(id), nullptr);
  EXPECT_EQ(Saved(id)->formulaId, (std::vector<std::string>{"0"})) << "the purchase's record";
  EXPECT_EQ(b->formulaId, (std::vector<std::string>{"0", "0", "0"}));
  // While the building is lifted, its record keeps the short list from the purchase and the
  // building has the full one. Both flags are cleared as the placement would, and the next frames
  // write the full list.
  b->replace()->fromShop = false;
  b->replace()->isUp = false;
  RunFrames(2);
  EXPECT_EQ(Saved(id)->formulaId, (std::vector<std::string>{"0", "0", "0"})) << "the building's own list once down";
  EXPECT_TRUE(icons->IsCanShowIcon());
}

// ---- Taps ----

TEST_F(EventBuildings, ATapOpensTheWindowOnlyWhereAndWhenItMay) {
  struct Case {
    const char* what;
    bool friendIsland, cantClick, complete;
    bool opens;
  };
  // The first row is the only one that opens the window. Each of the others changes one condition
  // alone, so a failure points at that condition.
  const Case cases[] = {
      {"an active lighthouse", false, false, false, true},
      {"on a friend's island", true, false, false, false},
      {"a completed lighthouse that stayed", false, true, false, false},
      {"a lighthouse at its last stage's end", false, false, true, false},
  };
  for (const Case& c : cases) {
    auto* b = Place<HFloors>("902");
    // This belongs to the whole app, not to the building, so it is put back at the end of each
    // case.
    App::instance()->isFriendWorld = c.friendIsland;
    b->cantClick = c.cantClick;
    if (c.complete) b->unitLevel = b->maxLevel;
    int clicks = 0;
    // Counts the ordinary tap that all units have, to show that refusing the window doesn't
    // swallow it, except on a friend's island.
    b->ClickEvent.Add([&clicks](Unit*) { ++clicks; });
    b->Clicked();
    EXPECT_EQ(Shown("HFloorsWindow"), c.opens) << c.what;
    EXPECT_EQ(clicks, c.friendIsland ? 0 : 1) << c.what << ": the base tap follows unless on a friend's island";
    if (c.opens) EXPECT_EQ(wm->GetTyped<HFloorsWindow>("HFloorsWindow")->curUnit.get(), b);
    CloseAll();
    App::instance()->isFriendWorld = false;
    b->DestroyThisUnit();
    RunFrames(1);
  }
}

TEST_F(EventBuildings, ATapInAClosedZoneOffersThatZoneAndNothingForZoneOne) {
  struct Case {
    int zone;  // the map id under the building
    bool offered;
  };
  // Map 2 of the island belongs to zone 5.
  island()->zoneManager.zoneStructure.push_back({"5", "2", {}});
  for (const Case c : {Case{2, true}, Case{1, false}}) {
    auto* b = Place<SingleFloors>("910");
    // The whole island is moved into one map, so it doesn't matter which cell under the building
    // is asked.
    for (auto& n : island()->nodes) n.zoneId = c.zone;
    auto* zoneWindow = wm->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
    ASSERT_NE(zoneWindow, nullptr);
    // Zeroed first, so that the 5 below can only come from this tap: the window is given the
    // zone's id, not the 2 of the map.
    zoneWindow->zoneSid = 0;
    b->replace()->blockState = IReplace::BlockState::BLOCKED;
    b->Clicked();
    EXPECT_FALSE(Shown("SingleFloorsWindow")) << c.zone;
    EXPECT_EQ(zoneWindow->zoneSid, c.offered ? 5 : 0) << "map " << c.zone;
    EXPECT_EQ(App::instance()->pickedUnit.get(), c.offered ? b->gameObject() : nullptr) << "map " << c.zone;
    CloseAll();
    b->DestroyThisUnit();
    RunFrames(1);
    // The following case places its building on these same nodes, so they go back to map 1 first.
    for (auto& n : island()->nodes) n.zoneId = 1;
  }
}

// ---- What a finished lighthouse becomes ----

TEST_F(EventBuildings, TheBurstAppliesHalfASecondAfterTheLastStage) {
  struct Case {
    const char* sid;
    bool stays, ghost;
  };
  // Covers the four burst values. A lighthouse that stays is locked against taps and keeps its
  // ground; one that goes frees it, except for the cell its ghost takes.
  for (const Case c : {Case{"900", false, false}, Case{"901", false, true}, Case{"902", true, false},
                       Case{"903", true, false}}) {
    // Restored as already complete, with level 2 of 2 and 100 points. ChangesOnBuilt then starts
    // the ending directly, without playing through the stages.
    auto* b = Place<HFloors>(c.sid, 2, 100, std::vector<std::string>{"0", "0"});
    ASSERT_NE(b, nullptr) << c.sid;
    eng::Handle<HFloors> alive(b);
    const int before = uc->id;
    b->ChangesOnBuilt();
    // Runs 0.4 seconds and then another 0.2, so the half second is caught between a check that
    // nothing has happened yet and one that it has.
    RunSeconds(0.4);
    ASSERT_TRUE(alive) << c.sid << ": not before half a second";
    RunSeconds(0.2);
    EXPECT_EQ(static_cast<bool>(alive), c.stays) << c.sid;
    if (c.stays) {
      EXPECT_TRUE(b->cantClick) << c.sid;
      b->Clicked();
      EXPECT_FALSE(Shown("HFloorsWindow")) << c.sid << ": a tap opens nothing";
      EXPECT_TRUE(FootprintTaken());
      b->DestroyThisUnit();
      RunFrames(1);
      continue;
    }
    EXPECT_EQ(Saved(), nullptr) << c.sid << ": the building leaves the save";
    // The lighthouse covered four cells and the ghost covers one. Its cell is taken again while
    // the other three become free.
    EXPECT_EQ(Taken(4, 4), c.ghost) << c.sid << ": the ghost takes the building's cell";
    EXPECT_FALSE(Taken(5, 4) || Taken(4, 5) || Taken(5, 5)) << c.sid << ": the rest of the ground is free";
    if (!c.ghost) continue;
    ASSERT_EQ(uc->id, before + 1) << "the ghost is recorded as bought";
    const UnitData* ghost = Saved(uc->id);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->sid.value_or(""), "905");
    EXPECT_EQ(ghost->x, 4);
    EXPECT_EQ(ghost->z, 4);
    Unit* lamp = nullptr;
    // Asks for inactive objects too, so the ghost is found whatever its state at that moment.
    for (Unit* u : island()->gameObject()->GetComponentsInChildren<Unit>(true))
      if (u->sid == "905") lamp = u;
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->lengthXwidth(), (eng::Vec2{1, 1}));
    EXPECT_EQ(Reported("buy", "905"), (std::vector<double>{0.5})) << "the ghost's purchase reaches the quests";
    // The cells are given back before the unit is deleted, as deleting is a separate step.
    // Otherwise the next lighthouse would find its corner taken.
    lamp->replace()->FreeAfterDelete();
    lamp->replace()->DeleteUnit();
    RunFrames(1);
  }
}

// Completing the lighthouse locks it with cantClick but does not take it out of the event: the
// passing end still removes it, ground included.
TEST_F(EventBuildings, ACompletedTimedLighthouseThatStayedStillLeavesAtTheEnd) {
  auto* b = Place<HFloors>("902", 2, 100, std::vector<std::string>{"0", "0"});
  eng::Handle<HFloors> alive(b);
  b->ChangesOnBuilt();
  RunSeconds(0.6);
  ASSERT_TRUE(alive && b->cantClick);
  SetNow(kEnd + 1);
  RunSeconds(1.2);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(FootprintTaken());
}

// The call both returns the roll and adds it to the stock. A caller that added the returned items
// again would pay the bonus twice.
TEST_F(EventBuildings, TheKickTreasureRollsTheBonusIntoTheStock) {
  auto* b = Place<HFloors>("900");
  const int before = stock->GetMaterialCount(4);
  EXPECT_EQ(b->GetKickTreasure(), (std::map<int, int>{{4, 2}}));
  EXPECT_EQ(stock->GetMaterialCount(4), before + 2);
}

TEST_F(EventBuildings, TheQuestMarkFollowsTheTemplateOnTheLighthouseAndAlwaysShowsOnTheBasket) {
  // Two materials are told apart here: this material is the mark's object, which stays null on a
  // lighthouse unless its template asks for it.
  auto* plain = Place<HFloors>("900", 0, 0, std::vector<std::string>{"0", "0"}, 7);
  EXPECT_EQ(plain->material.get(), nullptr) << "the template asks for no mark";
  plain->DestroyThisUnit();
  RunFrames(1);
  for (const char* sid : {"910", "911"}) {
    auto* basket = Place<SingleFloors>(sid);
    eng::GameObject* mark = basket->material.get();
    ASSERT_NE(mark, nullptr) << sid;
    EXPECT_EQ(mark->parent(), basket->gameObject());
    // The search covers inactive children as well, so a second, hidden mark would be counted.
    EXPECT_EQ(basket->gameObject()->GetComponentsInChildren<DailyQuestSample>(true).size(), 1u) << sid << ": one mark";
    basket->DestroyThisUnit();
    RunFrames(1);
  }
}

// ---- The basket ----

TEST_F(EventBuildings, AKickTakesOnePieceCountsItAndPaysTheBonus) {
  auto* b = Place<SingleFloors>("910");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->needMaterial, 10);
  // With no wheat the kick returns an empty map and leaves the count, the save, the stock and the
  // quests as they were. An empty result is how a caller knows that nothing was taken.
  stock->SetStockValue(10, 0);
  const int coins = stock->GetMaterialCount(4);
  EXPECT_TRUE(b->Kick().empty()) << "no wheat";
  RunSeconds(0.6);
  EXPECT_EQ(b->capacity, 0);
  EXPECT_EQ(Saved()->capacity, 0);
  EXPECT_EQ(stock->GetMaterialCount(4), coins);
  EXPECT_TRUE(Reported("kick", "910").empty());

  stock->SetStockValue(10, 1);
  EXPECT_EQ(b->Kick(), (std::map<int, int>{{4, 2}}));
  EXPECT_EQ(stock->GetMaterialCount(10), 0);
  EXPECT_EQ(b->capacity, 1);
  EXPECT_EQ(Saved()->capacity, 1);
  EXPECT_EQ(stock->GetMaterialCount(4), coins + 2) << "the bonus is in the stock at once";
  EXPECT_EQ(Reported("kick", "910"), (std::vector<double>{0.5})) << "one kick, counted half a second later";
}

TEST_F(EventBuildings, TheSimpleBasketLeavesAtItsLastClaimInAnyOrder) {
  for (const char* sid : {"910", "911"}) {
    // Three kicks are already counted, so all three levels can be claimed. Index 2 pays 30 coins
    // and index 0 pays 10, which makes 40; index 1 adds 20 for 60.
    auto* b = Place<SingleFloors>(sid, 0, 3);
    eng::Handle<SingleFloors> alive(b);
    const int coins = stock->GetMaterialCount(3);
    EXPECT_FALSE(b->GetReward(2)) << sid;
    EXPECT_FALSE(b->GetReward(0)) << sid;
    // The level is the number of claims made, not the highest one claimed. Which ones were made is
    // kept in the list, here "1", "0", "1".
    EXPECT_EQ(b->unitLevel, 2);
    EXPECT_EQ(Saved()->level, 2);
    EXPECT_EQ(*Saved()->formulaId, (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_TRUE(b->isGetRewardByIndex(0));
    EXPECT_FALSE(b->isGetRewardByIndex(1));
    EXPECT_EQ(stock->GetMaterialCount(3), coins + 40);
    EXPECT_TRUE(b->GetReward(1)) << sid << ": the third claim removes it";
    EXPECT_EQ(stock->GetMaterialCount(3), coins + 60);
    RunFrames(1);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(FootprintTaken());
    EXPECT_EQ(Saved(), nullptr);
  }
}

TEST_F(EventBuildings, TheRatingBasketStaysAfterAllClaimsAndKicksOn) {
  auto* b = Place<SingleFloors>("912", 0, 3);
  eng::Handle<SingleFloors> alive(b);
  // For the simple basket the third claim returns true and removes it; here it returns false, so
  // the same caller keeps its window and building.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b->GetReward(i));
  ASSERT_TRUE(alive);
  EXPECT_TRUE(b->IsActive()) << "only the event window closes it";
  stock->SetStockValue(10, 2);
  EXPECT_FALSE(b->Kick().empty());
  EXPECT_EQ(b->capacity, 4) << "past the last score";
  SetNow(kEnd + 1);
  EXPECT_FALSE(b->IsActive());
}

TEST_F(EventBuildings, TheRatingBasketOpensOnlyForALoggedInPlayer) {
  auto* b = Place<SingleFloors>("912");
  // Checks the precondition first: were a player logged in, the window would open and the test
  // would blame the basket.
  ASSERT_FALSE(SocialNetworking::instance() && SocialNetworking::instance()->IsLoggedToFB());
  b->Clicked();
  EXPECT_FALSE(Shown("SingleFloorsWindow"));
  EXPECT_TRUE(Shown("LoginNoticeWindow")) << "the login notice instead";
  CloseAll();
  auto* simple = Place<SingleFloors>("910", 0, 0, std::vector<std::string>{"0", "0", "0"}, 8);
  simple->Clicked();
  EXPECT_TRUE(Shown("SingleFloorsWindow")) << "the simple basket needs no login";
}

// The list has one entry for three levels. GetReward also returns false for an ordinary claim that
// leaves the basket standing, so it is the level, still 0, that shows nothing was claimed.
TEST_F(EventBuildings, AClaimListShorterThanTheLevelsCountsTheRestAsClaimed) {
  auto* b = Place<SingleFloors>("910", 0, 0, std::vector<std::string>{"0"});
  EXPECT_FALSE(b->isGetRewardByIndex(0));
  EXPECT_TRUE(b->isGetRewardByIndex(1));
  EXPECT_TRUE(b->isGetRewardByIndex(2));
  EXPECT_FALSE(b->GetReward(2)) << "a level past the list is not claimed";
  EXPECT_EQ(b->unitLevel, 0);
}

// The pages are counted from 1, unlike the rewards. An index past the last page gives an empty
// text, not an error.
TEST_F(EventBuildings, TheBasketsHelpPagesComeFromItsEntry) {
  auto* b = Place<SingleFloors>("910");
  EXPECT_EQ(b->GetHelpTextByIndex(2), "basket:2");
  EXPECT_EQ(b->GetHelpSpriteNameByIndex(3), "pic3");
  EXPECT_EQ(b->GetHelpTextByIndex(4), "");
}

// ---- The lighthouse's window ----

class LighthouseWindow : public EventBuildings {
 protected:
  // The lighthouse 906 at STAGE with POINTS, its window opened by a tap.
  HFloorsWindow* Open(int stage = 0, int points = 0) {
    // Goes through a real tap, so the checks for the clock, the island and the completed state
    // apply. Returns null when the window stays closed, which is why the tests assert on it first.
    building = Place<HFloors>("906", stage, points, std::vector<std::string>{"0", "0", "0"});
    if (!building) return nullptr;
    building->Clicked();
    RunFrames(1);
    auto* w = wm->GetTyped<HFloorsWindow>(HFloorsWindow::kTemplateName);
    return w && w->isShown() ? w : nullptr;
  }
  // The kick rows as the grid holds them: material ids.
  std::vector<int> Rows(HFloorsWindow* w) {
    // Walks the grid's children, so it gives the order the player sees. Children without a kick
    // item are skipped.
    std::vector<int> out;
    for (eng::GameObject* c : w->kickGrid->children())
      if (auto* item = c->GetComponent<HFloorsKickItem>()) out.push_back(item->sid);
    return out;
  }
  // The index is the row's place in the configuration table, not on the screen: index 2 is the
  // carrots, although they are shown second. An index without a row throws.
  HFloorsKickItem* Row(HFloorsWindow* w, int index) { return w->kickItems.at(index); }
  static std::string Label(eng::ui::Label* l) { return l ? l->text() : "<none>"; }
  static std::string Look(eng::GameObject* button) {
    auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr;
    return b ? b->normalSprite : "<none>";
  }
  HFloors* building = nullptr;
};

// The orders in the table are 2, 1, 1, 3. Sorting has to be stable, as b and c share an order and
// only their place in the table decides between them.
TEST_F(LighthouseWindow, TheRowsFollowTheirOrderStablyWithTheEarlierDrawnAbove) {
  HFloorsWindow* w = Open();
  ASSERT_NE(w, nullptr) << "a tap on the active lighthouse opens its window";
  EXPECT_EQ(w->curUnit.get(), building);
  EXPECT_EQ(Rows(w), (std::vector<int>{11, 12, 10, 2})) << "b and c (order 1) in table order, then a, then d";
  // Rows with the same order share a depth: b and c have 3, a has 2 and d has 1. The higher number
  // is drawn above the lower.
  EXPECT_EQ(Row(w, 1)->depthOrder, 3);
  EXPECT_EQ(Row(w, 2)->depthOrder, 3);
  EXPECT_EQ(Row(w, 0)->depthOrder, 2);
  EXPECT_EQ(Row(w, 3)->depthOrder, 1);
  EXPECT_EQ(w->kickItemsData.at(1).limit, 4);
  EXPECT_EQ(w->kickItemsData.at(0).limit, -1) << "an empty limit";
  // A bought row shows only its buy button with the price of one piece; a kicked row only its kick.
  EXPECT_TRUE(Row(w, 2)->buyButton->activeSelf());
  EXPECT_FALSE(Row(w, 2)->kickButton->activeSelf());
  EXPECT_EQ(Label(Row(w, 2)->buyPriceLabel), "3");
  EXPECT_EQ(Row(w, 3)->buyPrice, HFloorsKickItem::kNoPrice) << "energy has no gem price";
  EXPECT_FALSE(Row(w, 0)->buyButton->activeSelf());
  EXPECT_EQ(Label(Row(w, 0)->counterLabel), "+20");
  EXPECT_EQ(w->rewardItems.size(), 2u);
  EXPECT_FALSE(w->EmptySprite->activeSelf());
  EXPECT_EQ(Label(w->stageCounter), "flash:1382952380004") << "the counter's key (the test table has no texts)";
  EXPECT_TRUE(w->TimerPanel->activeSelf());
}

TEST_F(LighthouseWindow, AKickTakesExactlyItsCountAndOneFewerStartsTheSearch) {
  HFloorsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  HFloorsKickItem* a = Row(w, 0);
  // Row a needs two wheat, so one piece is short by one. The kick must then leave the stock and
  // the points alone instead of taking what is there.
  stock->SetStockValue(10, 1);
  EXPECT_EQ(Look(a->kickButton), HFloorsKickItem::kShortLook) << "short: the search's look";
  a->Kick();
  EXPECT_EQ(stock->GetMaterialCount(10), 1);
  EXPECT_EQ(building->capacity, 0) << "nothing changes";
  stock->SetStockValue(10, 2);
  // The stock was set directly, so the row is refreshed before its look is read.
  a->RefreshItem(true);
  EXPECT_EQ(Look(a->kickButton), HFloorsKickItem::kKickLook);
  const int xp = stock->GetMaterialCount(4);
  a->Kick();
  EXPECT_EQ(stock->GetMaterialCount(10), 0) << "the whole count";
  EXPECT_EQ(building->capacity, 20);
  EXPECT_EQ(Saved()->capacity, 20) << "stored at every kick";
  EXPECT_EQ(stock->GetMaterialCount(4), xp + 2) << "the row's loot";
  EXPECT_EQ(Label(w->progressBarCountLabel), "20/100");
}

TEST_F(LighthouseWindow, ABoughtRowTakesGemsForEveryPieceAndThePiecesStay) {
  HFloorsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Five carrots at 3 gems cost 15, which leaves 5 of 20. The pieces are added to the stock and
  // not spent on the kick.
  stock->SetStockValue(5, 20);
  stock->SetStockValue(12, 0);
  Row(w, 2)->Buy();
  EXPECT_EQ(stock->GetMaterialCount(5), 5) << "5 pieces at 3 gems";
  EXPECT_EQ(stock->GetMaterialCount(12), 5) << "the pieces bought stay";
  EXPECT_EQ(building->capacity, 30);
  // Taken by value, so the pointer found in it below stays valid as long as this copy does.
  const json::value actions = StatisticsCollector::instance()->currStat->at("actions");
  const json::value* bought = eng::json::path(actions, {"stock", "buy", "5"});
  ASSERT_NE(bought, nullptr) << eng::json::serialize(actions);
  EXPECT_NE(eng::json::serialize(*bought).find("15"), std::string::npos) << eng::json::serialize(*bought);

  // Too few gems: the bank opens, the window closes, nothing is taken or added.
  stock->SetStockValue(5, 14);
  Row(w, 2)->Buy();
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(stock->GetMaterialCount(5), 14);
  EXPECT_EQ(building->capacity, 30);
}

TEST_F(LighthouseWindow, AnEnergyRowOpensThePurchaseWindowAndAddsNoPoints) {
  HFloorsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Far more gems than any price here would need, so the points that don't come can't be put down
  // to an empty purse.
  stock->SetStockValue(5, 999 * 5);
  const int opened = PurchaseWindow::instance()->opened;
  Row(w, 3)->Buy();
  EXPECT_EQ(PurchaseWindow::instance()->opened, opened + 1);
  EXPECT_EQ(PurchaseWindow::instance()->lastView, "Energy");
  EXPECT_EQ(building->capacity, 0);
  EXPECT_EQ(stock->GetMaterialCount(5), 999 * 5);
}

// Follows one stage into the next. The 90 points and a kick of 20 make 110, shown as 100/100
// because the label stops at the threshold, but the building keeps the full 110. After the reward
// that becomes 110/250, a fill of 0.44.
TEST_F(LighthouseWindow, TheThresholdLightsTheRewardsAndTheNextStageStartsFromThePointsGathered) {
  HFloorsWindow* w = Open(0, 90);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Label(w->progressBarCountLabel), "90/100");
  for (const auto& [key, item] : w->rewardItems) EXPECT_FALSE(item->glow->activeSelf()) << "dark below the threshold";
  stock->SetStockValue(10, 2);
  Row(w, 0)->Kick();
  EXPECT_EQ(building->capacity, 110);
  EXPECT_EQ(Label(w->progressBarCountLabel), "100/100");
  EXPECT_FLOAT_EQ(w->currentProggressBarFill, 1);
  for (const auto& [index, item] : w->kickItems) {
    EXPECT_FALSE(item->isCollectButtonAvailable);
    // Bought rows are left out, since their kick button is hidden and its look means nothing.
    if (!item->buyable) EXPECT_EQ(Look(item->kickButton), HFloorsKickItem::kOffLook);
  }
  for (const auto& [key, item] : w->rewardItems) EXPECT_TRUE(item->glow->activeSelf()) << "glowing";
  // The target is set at once and the drawn bar moves towards it, so it gets frames to arrive
  // before it is compared.
  RunFrames(60);
  EXPECT_FLOAT_EQ(w->proggresBarSprite->fillAmount(), 1) << "the bar fills up to its target";

  QuestManager::instance()->reported.clear();
  const int coins = stock->GetMaterialCount(3);
  // The two rewards are a choice: taking the first pays its 50 coins and moves the building on,
  // and the other one goes with the old stage.
  w->rewardItems.at(1)->GetReward();
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 50);
  EXPECT_EQ(building->unitLevel, 1);
  EXPECT_EQ(Saved()->level, 1);
  EXPECT_EQ(Label(w->progressBarCountLabel), "110/250");
  EXPECT_FLOAT_EQ(w->currentProggressBarFill, 0.44f);
  EXPECT_EQ(Reported("reward1", "906"), (std::vector<double>{0.5}));
  EXPECT_EQ(Reported("reward", "906"), (std::vector<double>{0.5}));
  // An "upgrade" is reported for the completed building alone; a stage in between reports its
  // reward and its number.
  EXPECT_TRUE(Reported("upgrade", "906").empty());
  EXPECT_EQ(w->rewardItems.size(), 1u) << "the next stage's reward";
  EXPECT_TRUE(w->isShown());
}

// The third stage needs 300 points and starts at 280. A kick of 20 reaches it exactly, which is
// already enough to collect.
TEST_F(LighthouseWindow, TheLastStageHasNoRewardAndItsCollectCompletesTheBuilding) {
  HFloorsWindow* w = Open(2, 280);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->rewardItems.empty());
  EXPECT_TRUE(w->EmptySprite->activeSelf());
  EXPECT_EQ(Look(w->collectButton), HFloorsKickItem::kOffLook);
  w->CollectButtonPress();
  EXPECT_EQ(building->unitLevel, 2) << "not before the threshold";
  stock->SetStockValue(10, 1);
  Row(w, 0)->Kick();
  EXPECT_EQ(Look(w->collectButton), HFloorsKickItem::kKickLook);
  const int coins = stock->GetMaterialCount(3);
  QuestManager::instance()->reported.clear();
  // The building disappears within this test, so it is watched through a handle and building is
  // not read after the burst.
  eng::Handle<HFloors> alive(building);
  w->CollectButtonPress();
  EXPECT_EQ(building->unitLevel, 3);
  EXPECT_FALSE(w->isShown()) << "the window closes";
  EXPECT_EQ(stock->GetMaterialCount(3), coins) << "no reward of its own";
  EXPECT_EQ(Reported("upgrade", "906"), (std::vector<double>{0.5}));
  EXPECT_EQ(Reported("reward3", "906"), (std::vector<double>{0.5}));
  RunSeconds(0.4);
  EXPECT_TRUE(alive);
  RunSeconds(0.2);
  EXPECT_FALSE(alive) << "the burst \"1\" half a second later";
}

TEST_F(LighthouseWindow, TheTimeLeftShowsDaysAboveADayAndClosesTheWindowAtTheEnd) {
  struct Case {
    int left;
    std::string shown;
  };
  HFloorsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // The switch to days is strict: two days and five seconds show as 2 with the day text, while
  // exactly 86400 seconds are still written as a time.
  for (const Case& c : {Case{2 * 86400 + 5, "2flash:1382952379727"}, Case{86400, TimeConverter::timeToString(86400)}}) {
    SetNow(kEnd - c.left);
    w->Initialization(building);  // its countdown shows at once
    EXPECT_EQ(Label(w->leftTimeLabel), c.shown) << c.left;
  }
  // Nothing is left at kEnd, so the window closes then, although the building itself still counts
  // that second as active. A little over a second of frames lets the countdown run once.
  SetNow(kEnd);
  RunSeconds(1.1);
  EXPECT_FALSE(w->isShown()) << "closed at the end";
}

// The help replaces this window instead of opening over it, so both states are checked.
TEST_F(LighthouseWindow, TheHelpButtonLeavesForTheBuildingsHelp) {
  HFloorsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  w->HelpButtonPress();
  EXPECT_FALSE(w->isShown());
  auto* help = wm->GetTyped<HelpWindow>("HelpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isShown());
}

// ---- Pictures ----

// The shipped festival lighthouse (3171) with its template, quest mark and stage pictures.
class LighthousePictures : public EventBuildings {
 protected:
  // Builds on the base SetUp, which has already loaded the island with the small configuration.
  // The shipped entries and texts are added after that and the game's parsed copy is renewed, so
  // buildings placed from here on see the real data.
  void SetUp() override {
    EventBuildings::SetUp();
    RegisterFarmingComponents();
    AddGamePictures();
    eng::ComponentTypes::Register<TemplatesManager>();
    RegisterStockComponents();
    // The shipped entry joins the test's configuration.
    const auto game = eng::Resources::LoadJson("dataJSON/game");
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/dataJSON/game.json");
    json::value shipped = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    json::value config = *game;
    // The lighthouse's entry comes with the materials listed here. Ids the test configuration
    // already has, such as 10 and 11, are overwritten by the shipped ones.
    for (const char* sid : {"3171", "10", "11", "20", "50"})
      config.as_object()["storage"].as_object()[sid] = shipped.at("storage").at(sid);
    // Its texts as the player reads them.
    std::ifstream en(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
    Lang::SetTableFromJson(std::string(std::istreambuf_iterator<char>(en), {}), "en");
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    // The old parsed configuration is dropped before the new text is read; otherwise the shipped
    // entries would not reach the buildings.
    App::ResetGameJson();
    App::SerializeJSON();
    const auto scene = eng::Resources::LoadJson("Scenes/81");
    // Takes the templates manager from the shipped scene. Its type has to be registered before
    // this, or the scene's object could not be built with it.
    for (const json::value& o : scene->at("objects").as_array())
      if (eng::json::getString(o, "name") == "TemplatesManager") eng::Instantiate(o);
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<eng::Camera>()->orthographicSize = 2.5f;
    SetNow(1'800'000'000);  // inside the festival
    RunFrames(1);
  }
  void TearDown() override {
    // The parsed configuration outlives the test, so it is dropped here; a later test would
    // otherwise start with the shipped entries.
    App::ResetGameJson();
    EventBuildings::TearDown();
  }
  // The shipped lighthouse at (4, 4), restored at STAGE with POINTS.
  HFloors* Shipped(int stage, int points) {
    // Uses the shipped template, not the bare one the other tests restore. Returns null when the
    // file can't be read as JSON.
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/3171.json");
    const auto tpl = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    if (!tpl) return nullptr;
    eng::GameObject* go = eng::Instantiate(*tpl, eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(go, UnitData("3171", 9, 4, 4, 1, stage, 0, 0, {"0", "0", "0"}, points, "Island1"));
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    RunSeconds(1.5);
    return go->GetComponentInChildren<HFloors>();
  }
  HFloorsWindow* Open(HFloors* b) {
    b->Clicked();
    RunSeconds(1);
    auto* w = wm->GetTyped<HFloorsWindow>(HFloorsWindow::kTemplateName);
    return w && w->isShown() ? w : nullptr;
  }
};

TEST_F(LighthousePictures, TheLighthouseWithItsQuestMark) {
  HFloors* b = Shipped(1, 60);
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->material) << "the template asks for the mark";
  // Centres the view a little above the building's foot and 10 units in front of it, so the mark
  // over it is in the picture as well.
  eng::Camera::main()->gameObject()->setPosition(b->gameObject()->position() + eng::Vec3{0, 0.9f, -10});
  RunSeconds(1);
  ExpectFrameMatchesGolden("lighthouse_quest_mark", 720, 1280);
}

TEST_F(LighthousePictures, TheWindowOfAStageWithItsRowsAndDarkRewards) {
  // Three wheat in the stock settle how a row that asks for wheat looks, since a row's button
  // depends on what the player has.
  stock->SetStockValue(10, 3);
  HFloorsWindow* w = Open(Shipped(0, 10));
  ASSERT_TRUE(w);
  RunSeconds(1);
  ExpectFrameMatchesGolden("lighthouse_window_stage", 720, 1280);
}

TEST_F(LighthousePictures, TheWindowOfAStageDoneWithGlowingRewards) {
  HFloorsWindow* w = Open(Shipped(0, 45));
  ASSERT_TRUE(w);
  RunSeconds(1);
  // Checked before the picture is compared, so that a stage not yet done fails with a clear reason
  // instead of as a difference in the image.
  for (const auto& [key, item] : w->rewardItems) EXPECT_TRUE(item->glow->activeSelf());
  ExpectFrameMatchesGolden("lighthouse_window_stage_done", 720, 1280);
}

}  // namespace
}  // namespace sky::test
