// Mining buildings: the first producing level, the heap recomputed from its start (part-filled and
// full, before and after a time sync), the time it is full for the notifications, the collect, an
// upgrade dropping the heap, a construction finished while away, a friend's island, the paid
// speed-up in both phases, levels that cannot mine, and which window a tap opens.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <string>

#include "den_fixture.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/camera_control.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "input/replace.h"
#include "periphery/notification_push_manager.h"
#include "periphery/push_manager.h"
#include "production/material_sample.h"
#include "production/speed_window.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "workers/mining.h"
#include "workers/mining_window.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// 230: levels 1 and 2 hold nothing, level 3 mines 2 every 60 s up to 10, level 4 4 every 30 s up to
// 20; levels 1 and 3 take a worker. 231 would mine without a step time, 232 without a step count.
// 233 mines 3 every 10 s up to 10 from its only level.
constexpr std::string_view kMiningEntries = R"({
  "230": {"type": "Mining", "title": "Spring", "area": {"w": "2", "h": "2"},
          "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 10}, "3": {"3": 10, "164": 1}, "4": {"3": 10}},
                    "req": {"1": {"t": 60, "tm": "0", "cm": "0", "c": "0"}, "2": {"t": 120, "tm": "0", "cm": "0", "c": "0"},
                            "3": {"t": 300, "tm": "60", "cm": "2", "c": "10"}, "4": {"t": 600, "tm": "30", "cm": "4", "c": "20"}},
                    "rew": {"1": {"4": "5"}, "2": {"4": "5"}, "3": {"4": "5"}, "4": {"4": "5"}}}},
  "231": {"type": "Mining", "title": "Dry well", "area": {"w": "2", "h": "2"},
          "devel": {"obj": {"1": {"3": 10}}, "req": {"1": {"t": 60, "tm": "0", "cm": "1", "c": "5"}}}},
  "232": {"type": "Mining", "title": "Still well", "area": {"w": "2", "h": "2"},
          "devel": {"obj": {"1": {"3": 10}}, "req": {"1": {"t": 60, "tm": "60", "cm": "0", "c": "5"}}}},
  "233": {"type": "Mining", "title": "Quick well", "area": {"w": "2", "h": "2"},
          "devel": {"obj": {"1": {"3": 10}}, "req": {"1": {"t": 60, "tm": "10", "cm": "3", "c": "10"}}}}
})";

// Fixture for a mining building on a test island. Units are made through Place, which restores
// them as a load would, and are driven with Go(upgrade, crafted, phase): upgrade is the moment a
// construction ends, crafted the moment mining began. In these tests phase "0" goes with
// construction and "1" with mining. Checks compare the live fields with the record from Saved, so
// a change that is shown but not stored, or the reverse, gets noticed.
class MiningTest : public DenTest {
 protected:
  // The order matters: the base set-up comes first, then the test entries are merged into the game
  // config, and the island is loaded last so that it reads the merged text.
  void SetUp() override {
    DenTest::SetUp();
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    const json::value entries = *eng::json::parse(kMiningEntries);
    for (const auto& [sid, entry] : entries.as_object())
      config.as_object()["storage"].as_object()[sid] = entry;
    // Puts the whole config back under its old name, so the game's own entries stay beside the
    // test ones.
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    LoadIsland();
    // This setting belongs to the class, not to one building, so it would carry over from the test
    // before. Clearing it gives each test the same start for the push registration.
    Mining::SetAddToPushManagerTriggerMining(false);
  }

  // A mining building of SID as the island restores it on CELL at LEVEL with its saved UPGRADE,
  // CRAFTED and phase FID (or, FROMSHOP, as the shop puts it down); the island's load finishes.
  Mining* Place(const std::string& sid, eng::Vec2 cell, int level, int upgrade, int crafted, const std::string& fId,
                bool fromShop = false) {
    eng::GameObject* go = BareUnit(sid);
    auto* unit = go->AddComponent<Mining>();
    unit->sid = sid;
    // The load runs between here and the return, so the result is read back through the handle,
    // not from the raw pointer.
    eng::Handle<Mining> h(unit);
    RestoreBare(go, sid, cell, level, upgrade, crafted, fId, fromShop);
    return h.get();
  }
  // Looks the record up anew at each call under the building's id, written as text. A check made
  // after a tap therefore sees what that tap stored.
  const UnitData* Saved(const Mining* m) const { return uc->unitData.Find(std::to_string(m->replace()->id)); }
  static MaterialSample* Heap(const Mining* m) { return m->ReadyBubble(true); }
  static ConstructConfirm* Site(const Mining* m) {
    return m->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  }
  static int Energy() { return Stock::instance()->GetMaterialCount(Mining::kProduct); }
  // No list for "Mining" counts as not registered, which is what a test sees when no building of
  // the type has signed up.
  static bool Registered(const Mining* m) {
    ConcreteUnitList* list = UnitPushManager::instance()->GetUnits("Mining");
    return list && list->CheckGO(m->gameObject());
  }
  // The island's "NectarIsFull" time as the planner computes it.
  static std::int32_t IslandTime() {
    // Without registered arguments there is nothing to plan, and -1 tells this apart from a real
    // time.
    const PushArgs* args = PushManager::GetPushArgs("NectarIsFull");
    if (!args) return -1;
    NotificationPushManager* planner = NotificationPushManager::instance();
    if (!planner) planner = NotificationPushManager::Create();
    return planner->CalculatePushTimeInCurrentIsland("NectarIsFull", *args);
  }
};

// For 230 the capacities "c" are 0, 0, 10 and 20, so level 3 is the first producing one, and the
// highest key of "obj" gives 4 levels. 231 has a capacity of 5 at level 1 and so counts as
// producing from there, although its step time of 0 keeps it from mining.
TEST_F(MiningTest, TheFirstLevelWithACapacityIsTheFirstProducingOneAndTheLastNeedsKeyTheHighest) {
  struct Case {
    const char* sid;
    int openProductLevel, maxLevel;
  } cases[] = {{"230", 3, 4}, {"231", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    Mining* m = Place(c.sid, {2, 2}, 0, 0, 0, "", true);
    EXPECT_EQ(m->openProductLevel, c.openProductLevel);
    EXPECT_EQ(m->maxLevel, c.maxLevel);
    EXPECT_EQ(m->unitName, std::string(c.sid) == "230" ? "Spring" : "Dry well");
    EXPECT_EQ(m->type, "mining");
    // Every case uses the same cell. The frame after Destroy lets the old building go before the
    // next one is placed.
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// Walks one building from level 2, which holds nothing, through the paid construction of level 3
// to its first mining. The level rises with the tap on the finished site, not when the countdown
// ends.
TEST_F(MiningTest, BelowItsFirstProducingLevelItShowsTheBuildSignAndMinesOnlyFromThatLevel) {
  Worker({9, 9}, 1);
  Mining* m = Place("230", {2, 2}, 2, 0, 0, "0");
  RunSeconds(0.5);
  EXPECT_TRUE(Notice(m->gameObject())) << "the build sign";
  // The phase is taken over in memory even though level 2 has a capacity of 0. What must not
  // follow is a countdown or a saved start, so the record keeps its crafted of 0.
  m->Go(0, kDenT0, "1");
  EXPECT_EQ(m->formulaId.at(0), "1");
  EXPECT_EQ(m->productTime, 0) << "level 2 does not mine";
  EXPECT_EQ(Saved(m)->crafted, 0) << "nothing saved";

  // Level 3 is paid for: a worker goes there; its countdown runs out and the bubble's tap
  // finishes it.
  const int paid = Unit::Now();
  m->Go(paid + 300, 0, "0");
  EXPECT_TRUE(m->cantClick);
  EXPECT_EQ(m->constructTime, 300);
  EXPECT_EQ(m->startTime, paid);
  // The price of level 3 lists one unit of 164 in "obj", as level 1 does; levels 2 and 4 list
  // none.
  EXPECT_EQ(m->attachedFurry.size(), 1u) << "level 3 takes a worker";
  ASSERT_TRUE(Site(m));
  // Jumps the clock to the very end of the construction instead of playing 300 seconds. The sync
  // below makes the building work out its remaining time again from the new clock.
  SetNow(paid + 300);
  UnixTime::OnServerTimeSync().Invoke();  // the clock's answer after the wait
  RunSeconds(1.5);
  EXPECT_TRUE(m->attachedFurry.empty()) << "the worker is free again";
  EXPECT_TRUE(m->needCollect);
  EXPECT_FALSE(m->cantClick);
  ASSERT_TRUE(Site(m)->ready);
  Pick(m->gameObject());
  // Read before the tap, because the frames run afterwards may move the clock on, and mining has
  // to start from the moment of the tap.
  const int tapped = Unit::Now();
  m->Clicked();  // the waiting bubble takes the tap
  RunFrames(2);
  EXPECT_EQ(m->unitLevel, 3);
  EXPECT_EQ(m->formulaId.at(0), "1") << "mining starts at once";
  EXPECT_EQ(m->crafted, tapped);
  EXPECT_EQ(m->productTime, 60);
  EXPECT_EQ(m->capacity, 10);
  EXPECT_EQ(Saved(m)->level, 3);
  EXPECT_EQ(Saved(m)->crafted, tapped);
  EXPECT_TRUE(Registered(m));
}

// At level 3 a step takes 60 s and brings 2, up to 10. The heap is the number of whole steps since
// the start times 2, capped: 250 s hold 4 whole steps, so 8 items, and the fifth step ends at 300
// s, 50 s from now.
TEST_F(MiningTest, TheHeapIsRecomputedFromTheStartOfMiningAtEveryLoad) {
  struct Case {
    const char* name;
    int ago;
    int mined, productTime;
    int afterSync;  // productTime after a time sync at the same moment
  } cases[] = {
      {"just started", 0, 0, 60, 60},
      {"a second before the first step", 59, 0, 1, 1},
      {"two steps", 120, 4, 60, 60},
      {"part-filled", 250, 8, 50, 50},
      {"full since long", 1000, 10, -640, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Place finishes the load, which may take some time of its own. The start is therefore set
    // again from the current clock, so that "ago" is exact to the second.
    Mining* m = Place("230", {2, 2}, 3, 0, kDenT0, "1");
    const int start = Unit::Now() - c.ago;
    m->Go(0, start, "1");  // as the load does, at a known moment
    EXPECT_EQ(m->minedItems, c.mined);
    // For a full heap the countdown is still measured from the step after the filling one. Five
    // steps fill the heap, the sixth would end at 360 s, and 360 - 1000 gives -640.
    EXPECT_EQ(m->productTime, c.productTime);
    EXPECT_EQ(m->startTime, start);
    EXPECT_EQ(m->productSid, "2");
    EXPECT_EQ(Heap(m) != nullptr, c.mined > 0) << "the bubble comes with the first item";
    if (Heap(m)) EXPECT_EQ(Heap(m)->count, c.mined);
    EXPECT_EQ(m->needCollect, c.mined > 0);
    // A sync brings the countdown back into the running step: 1000 s are 16 whole steps and 40 s,
    // which leaves 20 s. The heap must not change, because no time has passed since the load.
    m->RefreshTime();
    EXPECT_EQ(m->productTime, c.afterSync);
    EXPECT_EQ(m->minedItems, c.mined);
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// Starts at 8 of 10, so one step of 2 fills the heap exactly and the next one meets the cap.
TEST_F(MiningTest, EachStepAddsToTheHeapUpToItsCapacity) {
  Mining* m = Place("230", {2, 2}, 3, 0, kDenT0 - 250, "1");
  ASSERT_EQ(m->minedItems, 8);
  // Shortens the wait to one second; the routine then ends the step by itself, without 50 s being
  // played.
  m->productTime = 1;
  RunSeconds(1.2);
  ASSERT_TRUE(Heap(m));
  EXPECT_EQ(Heap(m)->count, 10);
  EXPECT_EQ(m->productTime, 60) << "the countdown goes on";
  m->productTime = 1;
  RunSeconds(1.2);
  EXPECT_EQ(Heap(m)->count, 10) << "full: the heap stays";
  int bubbles = 0;
  // Counts the children that hold a bubble, since Heap returns a single one and could not show
  // that a second had been added by a step.
  for (eng::GameObject* child : m->gameObject()->children()) bubbles += child->GetComponentInChildren<MaterialSample>(true) != nullptr;
  EXPECT_EQ(bubbles, 1) << "one bubble, kept and counted up";
}

// The notification should come when the whole island is full, so the latest time among its
// buildings counts. Two buildings, one part-filled and one full, show both the single times and
// the choice between them.
TEST_F(MiningTest, TheTimeItIsFullIsTheLatestOfTheIslandForTheNotifications) {
  Mining* part = Place("230", {2, 2}, 3, 0, kDenT0, "1");
  Mining* full = Place("230", {6, 2}, 3, 0, kDenT0, "1");
  const int now = Unit::Now();
  part->Go(0, now - 120, "1");  // 4 mined
  full->Go(0, now - 1000, "1");
  // Two steps are done and three are missing, as 10 / 2 makes five steps in all. Counted from the
  // start of mining this is now - 120 + 300, or 180 s from now.
  EXPECT_EQ(part->CalculateTime("NectarIsFull"), now - 120 + (2 + 3) * 60);
  // Its start plus five steps lies 700 s in the past. The result is held at the present, so no
  // time already gone is handed to the planner.
  EXPECT_EQ(full->CalculateTime("NectarIsFull"), now) << "already full: now";
  EXPECT_TRUE(Registered(part));
  EXPECT_TRUE(Registered(full));
  EXPECT_EQ(IslandTime(), now + 180) << "the later of the two";
  const PushArgs* args = PushManager::GetPushArgs("NectarIsFull");
  ASSERT_TRUE(args);
  EXPECT_EQ(args->typeComparerer.type, PushTypeComparerAlghoritm::MAX);
  EXPECT_EQ(args->unitType, "Mining");
  // Both buildings share one push name. A second registration under it would show up here as a
  // count of 2.
  const auto pushes = PushManager::GetPushes();
  EXPECT_EQ(std::count(pushes.begin(), pushes.end(), "NectarIsFull"), 1) << "registered once for both";
}

// 250 s of mining give 8 items and 10 s of the next step. The tap takes the items and moves the
// start to now, so those 10 s are given up and the countdown reads a full 60, not 50.
TEST_F(MiningTest, CollectingTheHeapPutsItIntoTheStockAndMinesAgainFromNow) {
  Mining* m = Place("230", {2, 2}, 3, 0, kDenT0 - 250, "1");
  ASSERT_TRUE(Heap(m));
  ASSERT_EQ(Heap(m)->count, 8);
  const int energy = Energy();
  Pick(m->gameObject());
  const int tapped = Unit::Now();
  m->Clicked();
  EXPECT_EQ(Energy(), energy + 8);
  RunFrames(2);
  EXPECT_FALSE(Heap(m));
  EXPECT_FALSE(m->needCollect);
  EXPECT_EQ(m->crafted, tapped);
  EXPECT_EQ(m->minedItems, 0);
  EXPECT_EQ(m->productTime, 60);
  EXPECT_EQ(m->formulaId.at(0), "1");
  EXPECT_EQ(Saved(m)->crafted, tapped) << "saved";
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty()) << "the tap went to the bubble";
}

// A heap of 8 is waiting when the construction of level 4 begins. It has to be gone from the
// screen and must not reach the stock, so a player who wants it collects before upgrading.
TEST_F(MiningTest, AnUpgradeDropsTheWaitingHeap) {
  Mining* m = Place("230", {2, 2}, 3, 0, kDenT0 - 250, "1");
  ASSERT_TRUE(Heap(m));
  const int energy = Energy();
  const int finish = Unit::Now() + 600;
  // The new phase replaces mining altogether: the finish is saved as upgrade, the phase as "0",
  // and the mining countdown is set to 0.
  m->Go(finish, 0, "0");
  EXPECT_FALSE(Heap(m));
  EXPECT_EQ(Energy(), energy) << "the heap is not paid";
  EXPECT_EQ(m->constructTime, 600);
  EXPECT_EQ(m->productTime, 0);
  EXPECT_TRUE(Site(m));
  EXPECT_EQ(Saved(m)->upgrade, finish);
  EXPECT_EQ(Saved(m)->formulaId->at(0), "0");
}

// Level 1 would take a worker when its construction starts. Here it ended 10 s before the load, so
// the site must come up ready without binding the one worker on the island.
TEST_F(MiningTest, AConstructionThatEndedWhileAwayWaitsForItsTapAndTakesNoWorkers) {
  WorkerUnit* w = Worker({9, 9}, 1);
  Mining* m = Place("230", {2, 2}, 0, kDenT0 - 10, 0, "0");
  RunSeconds(1.2);
  ASSERT_TRUE(Site(m));
  EXPECT_TRUE(Site(m)->ready) << "ready at once";
  EXPECT_TRUE(m->needCollect);
  EXPECT_TRUE(m->attachedFurry.empty());
  bool free = false;
  // Looks for this very worker in the free list, because an empty attachedFurry alone would not
  // show that he is still there to be sent elsewhere.
  for (const auto& f : uc->freeFurry) free = free || f.get() == w;
  EXPECT_TRUE(free) << "still free";
}

// The same saved state gives a heap of 8 on the player's own island. On a friend's it must give
// neither a heap nor a push, since the mined items belong to the owner.
TEST_F(MiningTest, OnAFriendsIslandAProducingOneOffersOnlyTheVisitorsBonus) {
  LoadIsland(true);
  Mining* m = Place("230", {2, 2}, 3, 0, kDenT0 - 250, "1");
  EXPECT_TRUE(m->gameObject()->GetComponentInChildren<BonusItem>(true)) << "the visitor's bonus";
  EXPECT_FALSE(Heap(m));
  EXPECT_FALSE(Registered(m));
  // Collect is the call that restarts mining at home. Here it has to leave the countdown at 0 and
  // the owner's saved start as it was.
  m->Collect(false);
  EXPECT_EQ(m->productTime, 0) << "no mining starts";
  EXPECT_EQ(Saved(m)->crafted, kDenT0 - 250) << "nothing saved";
}

// EndCycle serves both phases: while mining it finishes one step, during a construction it ends
// the building time. The first half follows a heap through a reload, the second half upgrades the
// reloaded building.
TEST_F(MiningTest, APaidSpeedUpFinishesTheStepOrTheConstructionAtOnce) {
  Mining* m = Place("230", {2, 2}, 3, 0, kDenT0, "1");
  m->Go(0, Unit::Now() - 120, "1");  // 4 mined
  m->EndCycle();
  ASSERT_TRUE(Heap(m));
  EXPECT_EQ(Heap(m)->count, 6) << "one more step";
  EXPECT_TRUE(Heap(m)->ready());
  EXPECT_EQ(m->productTime, 0);
  // Three steps of 2 make the 6 items now in the heap, so the saved start is moved back to 180 s
  // ago. Had the old start of 120 s ago stayed, a reload would work out only 4 items and lose the
  // paid step.
  EXPECT_EQ(Saved(m)->crafted, Unit::Now() - 3 * 60) << "the heap's start, kept for a reload";
  // One second more than a whole step, so a countdown still running would have added 2 items by
  // now.
  RunSeconds(61);
  EXPECT_EQ(Heap(m)->count, 6) << "the countdown rests until the heap is collected";
  // A reload finds the heap it held, and what has been gathered since.
  const int crafted = Saved(m)->crafted;
  eng::Destroy(m->gameObject());
  RunFrames(1);
  Mining* again = Place("230", {2, 2}, 3, 0, crafted, "1");
  // The expectation follows the clock, because the waits above moved it on. About 241 s after the
  // saved start there are 4 whole steps, so 8 items, more than the 6 held before the reload.
  EXPECT_EQ(again->minedItems, std::min(10, (Unit::Now() - crafted) / 60 * 2));
  EXPECT_GE(again->minedItems, 6);

  const int finish = Unit::Now() + 600;
  again->Go(finish, 0, "0");
  EXPECT_EQ(again->constructTime, 600);
  const int paid = Unit::Now();
  // In the construction phase the same call moves the finish from 600 s ahead to now, live and in
  // the record. The building then waits for its tap like one whose countdown ran out.
  again->EndCycle();
  EXPECT_EQ(again->constructTime, 0);
  EXPECT_EQ(again->upgrade, paid);
  EXPECT_TRUE(again->needCollect);
  EXPECT_TRUE(Site(again)->ready);
  EXPECT_EQ(Saved(again)->upgrade, paid);
}

// 231 has a step time of 0, by which the elapsed time cannot be divided. 232 has a step count of
// 0, so no number of steps fills its capacity of 5. Both were started 500 s ago, and with no step
// to finish they must stay empty, at the load, at a sync and while running.
TEST_F(MiningTest, ALevelWithoutAStepTimeOrCountMinesNothing) {
  for (const char* sid : {"231", "232"}) {
    SCOPED_TRACE(sid);
    Mining* m = Place(sid, {2, 2}, 1, 0, kDenT0 - 500, "1");
    EXPECT_EQ(m->productTime, 0);
    EXPECT_EQ(m->minedItems, 0);
    EXPECT_FALSE(Heap(m));
    EXPECT_FALSE(Registered(m)) << "no registration";
    m->RefreshTime();
    EXPECT_EQ(m->productTime, 0) << "the time sync leaves it alone";
    RunSeconds(2);
    EXPECT_FALSE(Heap(m));
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// One call does two things with different lifetimes: it collects the heap at once, and it leaves a
// flag that lasts until the next opening of the window. The flag must be spent there, or every
// later opening would shine too.
TEST_F(MiningTest, TheQuestHelpTakesTheWaitingHeapAndMarksTheNextWindowOpening) {
  Mining* m = Place("230", {2, 2}, 3, 0, kDenT0 - 250, "1");
  ASSERT_TRUE(Heap(m));
  const int energy = Energy();
  Pick(m->gameObject());
  m->OnHelp(nullptr);
  EXPECT_EQ(Energy(), energy + 8) << "the help taps the bubble";
  EXPECT_TRUE(m->helpFromQuest) << "kept for the window's opening";
  EXPECT_TRUE(wm->openWindows.empty()) << "the scene moves no camera, so its tap opens nothing";
  // Called directly, because the camera stands still in this scene and so cannot arrive at the
  // building.
  m->OpenWindow();  // where the camera's arrival opens it
  RunFrames(2);
  EXPECT_FALSE(m->helpFromQuest) << "used by this opening";
  MiningWindow* w = wm->miningWindow();
  ASSERT_TRUE(w && w->isShown());
  EXPECT_TRUE(w->upgradeButtonParticles->activeSelf()) << "the upgrade shines";
  EXPECT_TRUE(w->buttonUpgrade->GetComponent<eng::ui::TweenScale>()->enabled()) << "and pulses";
  w->CloseWindow();
  RunFrames(2);
  // A plain opening shows no shine.
  m->OpenWindow();
  RunFrames(2);
  ASSERT_TRUE(w->isShown());
  EXPECT_FALSE(w->upgradeButtonParticles->activeSelf());
  EXPECT_FALSE(w->buttonUpgrade->GetComponent<eng::ui::TweenScale>()->enabled());
}

// A building under construction hands out the speed-up window from GetWindow. Below the first
// producing level GetWindow gives null, and OpenWindow brings up the construction window instead.
TEST_F(MiningTest, TheWindowFollowsThePhase) {
  struct Case {
    const char* name;
    int level, upgrade, crafted;
    const char* fId;
    bool speedUp, construction;
  } cases[] = {
      {"constructing", 1, kDenT0 + 600, 0, "0", true, false},
      {"below the first producing level", 1, 0, 0, "0", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mining* m = Place("230", {2, 2}, c.level, c.upgrade, c.crafted, c.fId);
    // The second half of the condition matters: if there were no speed window, two nulls would
    // compare equal and pass for a match.
    EXPECT_EQ(m->GetWindow() == wm->speedWindow() && m->GetWindow(), c.speedUp);
    EXPECT_EQ(m->GetWindow() == nullptr, c.construction);
    Pick(m->gameObject());
    m->OpenWindow();
    RunFrames(2);
    // The last entry is the window opened most recently.
    eng::GameObject* shown = wm->openWindows.empty() ? nullptr : wm->openWindows.back().get();
    ASSERT_TRUE(shown);
    // A position of 0 means the name starts with the window's name, so anything after it does not
    // matter.
    EXPECT_EQ(shown->name().find(c.speedUp ? "SpeedWindow" : "ConstructWindow"), 0u) << shown->name();
    if (Window* w = shown->GetComponent<Window>()) w->CloseWindow();
    RunSeconds(1);
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
  // The simple price is one gem for each hour begun: 3600 s are exactly one hour, and one second
  // more begins the second.
  EXPECT_EQ(SpeedUpPrice(SpeedPriceRule::Simple, 3600), 1);
  EXPECT_EQ(SpeedUpPrice(SpeedPriceRule::Simple, 3601), 2);
}

// ---- The mining window ----

class MiningWindowTest : public MiningTest {
 protected:
  // Taps the building at LEVEL of SID, whose mining started AGO seconds back, open; its window.
  MiningWindow* Open(const std::string& sid, int level, int ago, Mining** unit = nullptr) {
    Mining* m = Place(sid, {2, 2}, level, 0, kDenT0, "1");
    // Sets the start of mining again from the current clock, so that the heap and the countdown in
    // the window follow from "ago" alone, whatever time the load took.
    m->Go(0, Unit::Now() - ago, "1");
    if (unit) *unit = m;
    Pick(m->gameObject());
    m->OpenWindow();  // as the camera's arrival after a tap does
    RunFrames(2);
    MiningWindow* w = wm->miningWindow();
    // Null when the window did not come up, so a caller can stop at its ASSERT instead of reading
    // labels of a hidden window.
    return w && w->isShown() ? w : nullptr;
  }
  static std::string Text(const eng::ui::Label* l) { return l ? l->text() : "<none>"; }
  static bool CameraFrozen() { return CameraControl::instance()->IsReplace(); }
  // The day's statistics of the mining buildings' paid speed-ups.
  static std::int64_t SpeedUpsCounted() {
    // The counter does not start from zero for each case, so callers compare it before and after.
    // A counter not yet written counts as 0.
    return StatisticsCollector::instance()->Counter("actions", {"mining", "speedUp", "5"}).value_or(0);
  }
};

// The stage counts from the first producing level: 3 - 3 + 1 = 1 and 4 - 3 + 1 = 2. Level 4 brings
// 4 items every 30 s, so after 40 s it holds 4 of 20 with 20 s to go, and as the last level it
// offers no upgrade.
TEST_F(MiningWindowTest, ItShowsTheProducingLevelTheHeapTheTimeAndTheUpgradeBelowTheLastLevel) {
  struct Case {
    const char* name;
    int level, ago;
    const char* levelText;
    const char* heap;
    const char* left;
    bool upgrade;
  } cases[] = {
      {"the first producing level", 3, 0, "Stage 1", "0/10", "00:01:00", true},
      {"the next one, the last", 4, 40, "Stage 2", "4/20", "00:00:20", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mining* m = nullptr;
    MiningWindow* w = Open("230", c.level, c.ago, &m);
    ASSERT_TRUE(w);
    EXPECT_EQ(Text(w->unitLevelLabel), c.levelText);
    EXPECT_EQ(Text(w->minedItemsLabel), c.heap);
    EXPECT_EQ(Text(w->leftTimeLabel), c.left);
    EXPECT_EQ(Text(w->unitName), "Spring");
    EXPECT_EQ(Text(w->upgradeButtonLabel), "Upgrade");
    EXPECT_EQ(w->buttonUpgrade->activeSelf(), c.upgrade);
    // The bar shows the part of the step already done; with 20 of 30 s left it is filled to one
    // third.
    EXPECT_FLOAT_EQ(w->progressBar->fillAmount(), 1.f - float(m->productTime) / float(m->itemBuildTime));
    EXPECT_EQ(w->unitSprite->spriteName(), m->sprite()->sprite) << "the building's picture";
    EXPECT_TRUE(CameraFrozen()) << "the camera is off";
    w->CloseWindow();
    // The camera is handed back a little after the window closes, so the check has to wait.
    RunSeconds(0.5);
    EXPECT_FALSE(CameraFrozen()) << "and back once it closes";
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// The open window runs its own heap and countdown beside the building's. Entry 233 is used because
// 3 does not divide its capacity of 10, so the last step must be cut short: 9 + 3 stops at 10.
TEST_F(MiningWindowTest, ItCountsItsOwnHeapOnUpToTheCapacityAndTakesTheBuildingsTimeAtEachServerAnswer) {
  Mining* m = nullptr;
  MiningWindow* w = Open("233", 1, 39, &m);  // three steps: 9 of 10, one second to the next
  ASSERT_TRUE(w);
  EXPECT_EQ(Text(w->minedItemsLabel), "9/10");
  EXPECT_EQ(w->leftTime, 1);
  RunSeconds(1.1);
  EXPECT_EQ(Text(w->minedItemsLabel), "10/10") << "its own step, capped";
  EXPECT_EQ(w->leftTime, 10);
  RunSeconds(10.1);
  EXPECT_EQ(Text(w->minedItemsLabel), "10/10");
  // The server's clock moved on while the game slept: the building's countdown comes back.
  SetNow(Unit::Now() + 4);
  UnixTime::OnServerTimeSync().Invoke();
  // After the clock has jumped, the window's own count would be 4 s behind. It takes the
  // building's freshly computed time instead of correcting its own.
  EXPECT_EQ(w->leftTime, m->productTime);
  EXPECT_EQ(Text(w->leftTimeLabel), TimeConverter::timeToString(m->productTime));
  w->CloseWindow();
  RunFrames(1);
  // The window object outlives its closing, so its last value can be kept here and compared after
  // one more answer.
  const int left = w->leftTime;
  UnixTime::OnServerTimeSync().Invoke();
  EXPECT_EQ(w->leftTime, left) << "closed, it hears the clock no more";
}

// The limit itself already closes the window, one pixel less does not. The direction across makes
// no difference, so the distance is compared without its sign.
TEST_F(MiningWindowTest, ATapOrADragOfDeltaClosesItAShorterDragDoesNot) {
  MiningWindow* w = Open("230", 3, 0);
  ASSERT_TRUE(w);
  const float across = 0.1f * static_cast<float>(eng::Device::ScreenWidth());
  EXPECT_FLOAT_EQ(w->delta.x, across) << "turned into pixels at the first frame";
  struct Case {
    const char* name;
    eng::Vec2 drag;
    bool closes;
  } cases[] = {
      {"a pixel short across", {across - 1, 0}, false},
      {"exactly delta across", {across, 0}, true},
      {"exactly delta back across", {-across, 0}, true},
      {"delta down", {0, -w->delta.y}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that closed the window, or the clean-up after one that did not, leaves it hidden. It
    // is the same window object each time, so w stays usable after reopening.
    if (!w->isShown()) ASSERT_TRUE(Open("230", 3, 0));
    w->OnDragStart();
    // The distance is sent in two halves, each below the limit. The window closes only if it adds
    // up the moves of one drag.
    w->OnDrag({c.drag.x / 2, c.drag.y / 2});
    w->OnDrag({c.drag.x / 2, c.drag.y / 2});
    RunFrames(1);
    EXPECT_EQ(!w->isShown(), c.closes);
    if (w->isShown()) w->CloseWindow();
    RunFrames(1);
  }
  ASSERT_TRUE(Open("230", 3, 0));
  TapWidget(w->gameObject()->Find("Background"));
  EXPECT_FALSE(w->isShown()) << "a tap on the window";
}

// Without a gem the tap leads to the bank and leaves the window open and the heap at 4. With one
// gem the step is finished, the heap goes to 6, and the window closes.
TEST_F(MiningWindowTest, TheSpeedUpTakesOneGemForOneStepOrOpensTheBankWithoutIt) {
  struct Case {
    const char* name;
    int gems;
    bool paid;
  } cases[] = {{"no gem", 0, false}, {"one gem", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mining* m = nullptr;
    MiningWindow* w = Open("230", 3, 130, &m);  // 4 mined
    ASSERT_TRUE(w);
    // Set after the window has opened, so the tap must look at the stock at that moment.
    stock->SetStockValue(Stock::GEMS, c.gems);
    const int banks = BankWindowSpecial::instance()->opened;
    const std::int64_t counted = SpeedUpsCounted();
    TapWidget(w->gameObject()->Find("ButtonAction"));
    RunFrames(2);
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), 0);
    EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + (c.paid ? 0 : 1));
    if (!c.paid) EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
    EXPECT_EQ(w->isShown(), !c.paid);
    EXPECT_EQ(CameraFrozen(), !c.paid) << "the camera back once paid";
    ASSERT_TRUE(Heap(m));
    EXPECT_EQ(Heap(m)->count, c.paid ? 6 : 4) << "one step more";
    const std::int64_t spent = SpeedUpsCounted() - counted;
    EXPECT_EQ(spent, c.paid ? 1 : 0) << "the statistics hear of the paid one";
    if (w->isShown()) w->CloseWindow();
    RunSeconds(0.5);
    eng::Destroy(m->gameObject());
    RunFrames(1);
  }
}

// Compares a whole frame with the stored picture, at level 3 with 8 items, where the upgrade
// button is still shown.
TEST_F(MiningWindowTest, TheWindowWithItsUpgradeButtonMatchesItsPicture) {
  ForPictures();
  // SetUp already loaded an island before the picture mode was set, so it is loaded again under
  // that mode.
  LoadIsland();
  Mining* m = nullptr;
  MiningWindow* w = Open("230", 3, 250, &m);
  ASSERT_TRUE(w);
  // The window takes over the building's picture when it opens. It is closed and opened again so
  // that the sprite set below gets into it.
  w->CloseWindow();
  m->sprite()->sprite = "unit_220";  // the island's spring
  m->OpenWindow();
  // Gives the opening time to finish, so that the frame shows the window at rest.
  RunSeconds(1);
  EXPECT_TRUE(w->buttonUpgrade->activeSelf());
  ExpectFrameMatchesGolden("mining_window_upgrade", 720, 1280);
}

}  // namespace
}  // namespace sky::test
