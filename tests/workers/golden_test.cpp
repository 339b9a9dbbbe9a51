// Golden decor and the walking golden decor: the payout cycle and its bubble, the first payout of a
// new or overdue unit, the limited payouts, the un-freezer's task, the notification registry while a
// cycle runs, a friend's island, and the paid speed-up's price.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>

#include "den_fixture.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "input/replace.h"
#include "minigames/freezer.h"
#include "periphery/notification_push_manager.h"
#include "periphery/push_manager.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/sprite_renderer.h"
#include "units/unit_pool.h"
#include "workers/golden.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Golden decor 950 ("time" 7200, rolls "gold": 30 coins) and 951 (an hour); walking golden decor 960
// (strolls, three payouts, 600 s), 961 (no limit, standing), 962 ("capacity" 0) and 963 (an
// un-freezer's walker).
constexpr std::string_view kGoldenEntries = R"({
  "950": {"type": "Golden", "title": "Golden hen", "time": "7200", "shake": "gold", "area": {"w": "1", "h": "1"}},
  "951": {"type": "Golden", "title": "Golden goose", "time": "3600", "shake": "gold", "area": {"w": "1", "h": "1"}},
  "960": {"type": "Walkgolden", "title": "Walker", "moveable": "1", "capacity": "3", "time": "600", "shake": "gold",
          "area": {"w": "1", "h": "1"}},
  "961": {"type": "Walkgolden", "title": "Statue", "moveable": "0", "time": "600", "shake": "gold",
          "area": {"w": "1", "h": "1"}},
  "962": {"type": "Walkgolden", "title": "Zero", "moveable": "1", "capacity": "0", "time": "600", "shake": "gold",
          "area": {"w": "1", "h": "1"}},
  "963": {"type": "Walkgolden", "title": "Frosty", "moveable": "1", "time": "600", "shake": "gold",
          "area": {"w": "1", "h": "1"}}
})";

// Adds the golden units to the game's config, loads the island and lets each test put units down
// with Place. A cycle is described twice: crafted is the moment it ends, which is also saved, and
// productTime is the countdown in seconds. When the countdown runs out a bubble hangs on the unit,
// and tapping it pays the roll and starts the next cycle. Tests avoid long waits by writing
// productTime directly. Both treasure rolls have a probability of 100, so the payouts are fixed.
class GoldenDecor : public DenTest {
 protected:
  void SetUp() override {
    DenTest::SetUp();
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    const json::value entries = *eng::json::parse(kGoldenEntries);
    // An entry whose number already exists in the config's storage is replaced, the others are
    // added.
    for (const auto& [sid, entry] : entries.as_object())
      config.as_object()["storage"].as_object()[sid] = entry;
    // The extended config goes back under its old name before the island loads, so the new units
    // are in it by then.
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    LoadIsland();
    // Set after the island has loaded: "gold" gives 30 of item 3 and "guestkick" 2 of item 4,
    // without chance.
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(
        R"({"treasures": {"gold": {"gold": {"item": ["3"], "count": ["30"], "probability": ["100"], "try": ["1"]}},
                          "guestkick": {"guestkick": {"item": ["4"], "count": ["2"], "probability": ["100"], "try": ["1"]}}}})"));
    // The flag is static and outlives a test. Without this reset a later test would find the
    // notification type marked as registered already.
    Golden::SetAddToPushManagerTriggerGolden(false);
  }

  // A unit of SID as the island restores it (or, FROMSHOP, as the shop puts it down) on CELL with
  // its saved CRAFTED, LEVEL and CAPACITY; MORE adds components before its first frame.
  template <class Kind>
  Kind* Place(const std::string& sid, eng::Vec2 cell, int crafted, bool fromShop = false, int level = 0,
              int capacity = 0, const std::function<void(eng::GameObject*)>& more = {}) {
    auto* go = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1"));
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = "unit_" + sid;
    sprite->bounds = {-0.3f, 0, 0.6f, 0.6f};
    go->AddComponent<eng::BoxCollider>()->size = {0.6f, 0.6f, 1};
    auto* unit = go->AddComponent<Kind>();
    unit->sid = sid;
    auto* rep = go->AddComponent<Replace>();
    rep->fromShop = fromShop;
    // Decided at compile time: the walking kind gets its Walk here, and a plain Golden has none.
    if constexpr (std::is_same_v<Kind, WalkenGolden>) go->AddComponent<Walk>();
    // The extra components go on before the unit is placed, so they are present when its saved
    // state is restored.
    if (more) more(go);
    const int id = ++ids_;
    // The cell is cut to whole numbers, and the level, the end of the cycle and the payouts left
    // go in by position, so the order of the arguments matters.
    const UnitData record(sid, id, int(cell.x), int(cell.y), 1, level, 0, crafted, {"0"}, capacity, "Island1");
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(go, record);
    rep->blockState = IReplace::BlockState::FREE;
    // A unit from the shop has no saved record yet; a restored one has the same record in the save
    // as on the island.
    if (!fromShop) uc->unitData.Set(std::to_string(id), record);
    // The player's highest id is raised to this unit's and is not lowered by a smaller one.
    uc->id = std::max(uc->id, id);
    return unit;
  }
  // Null when no bubble hangs, which is how the tests ask whether a payout is waiting.
  static BonusItem* Bubble(const Unit* u) { return u->gameObject()->GetComponentInChildren<BonusItem>(true); }
  // Taps the bubble over U the way the player does: the unit's tap goes to it.
  static void TapBubble(Unit* u) {
    u->Clicked();
    RunFrames(1);
  }
  static int Coins() { return Stock::instance()->GetMaterialCount(3); }
  static bool Registered(const Unit* u) {
    ConcreteUnitList* list = UnitPushManager::instance()->GetUnits("Golden");
    // The list may not exist before a unit has registered; that counts as not registered.
    return list && list->CheckGO(u->gameObject());
  }
  // The island's "GoldenDecorComplete" time as the planner computes it.
  static std::int32_t IslandTime() {
    const PushArgs* args = PushManager::GetPushArgs("GoldenDecorComplete");
    // -1 stands for a type that is not registered and cannot be mistaken for a finish time.
    if (!args) return -1;
    NotificationPushManager* planner = NotificationPushManager::instance();
    // An existing planner is used again, and one is created only when there is none.
    if (!planner) planner = NotificationPushManager::Create();
    return planner->CalculatePushTimeInCurrentIsland("GoldenDecorComplete", *args);
  }
  int ids_ = 100;
};

TEST_F(GoldenDecor, ANewOneFromTheShopPaysASecondAfterItsFirstFrameThenEveryCycleAfterEachTap) {
  auto* g = Place<Golden>("950", {2, 2}, 0, true);
  RunFrames(1);
  // A new unit has no saved end, and its first countdown is 1 second instead of the entry's 7200.
  EXPECT_EQ(g->productTime, 1);
  EXPECT_TRUE(g->cantClick);
  EXPECT_EQ(g->formulaId.at(0), "0");
  EXPECT_FALSE(Bubble(g)) << "not yet";
  RunSeconds(1.2);
  ASSERT_TRUE(Bubble(g)) << "a second after its first frame";
  EXPECT_TRUE(g->needCollect);
  // The first formula entry goes from "0" to "1" when the unit pays for the first time.
  EXPECT_EQ(g->formulaId.at(0), "1");
  EXPECT_EQ(Bubble(g)->sidAndCount[3], 30) << "a roll of its \"shake\"";
  g->replace()->fromShop = false;  // the placement was confirmed

  const int coins = Coins();
  // The clock moves on 10 seconds between the payout and the tap, so that a cycle counted from the
  // tap ends 10 seconds later than one counted from the payout.
  SetNow(kDenT0 + 10);
  TapBubble(g);
  EXPECT_EQ(Coins(), coins + 30) << "the bubble pays the roll";
  RunFrames(2);
  EXPECT_FALSE(Bubble(g));
  EXPECT_FALSE(g->needCollect);
  EXPECT_EQ(g->crafted, kDenT0 + 10 + 7200) << "the next cycle from the tap";
  EXPECT_EQ(g->finishTime, g->crafted);
  // The start is worked back from the end by the cycle's length, here 7200 seconds.
  EXPECT_EQ(g->startTime, g->crafted - 7200);
  EXPECT_EQ(UserController::instance()->unitData.Find(std::to_string(ids_))->crafted, g->crafted) << "saved";

  g->productTime = 2;  // the cycle's last seconds
  // With 2 seconds left, 1.1 seconds are too few and 2.2 are enough.
  RunSeconds(1.1);
  EXPECT_FALSE(Bubble(g));
  RunSeconds(1.1);
  EXPECT_TRUE(Bubble(g)) << "the next payout when its countdown runs out";
}

TEST_F(GoldenDecor, ACycleResumesFromItsSavedTimeAndAnOverdueOnePaysASecondLater) {
  // The countdown is the saved end less the present, but at least 1: 1800 ahead gives 1800, 50
  // behind gives 1, and 1 ahead gives 1.
  struct Case {
    const char* name;
    int crafted;
    int productTime;
  } cases[] = {
      {"half an hour to go", kDenT0 + 1800, 1800},
      {"overdue while away", kDenT0 - 50, 1},
      {"just due", kDenT0 + 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* g = Place<Golden>("950", {2, 2}, c.crafted);
    RunFrames(1);
    // The saved end stays as it was even when it is past; only the countdown is raised to 1.
    EXPECT_EQ(g->crafted, c.crafted);
    EXPECT_EQ(g->productTime, c.productTime);
    EXPECT_EQ(g->startTime, c.crafted - 7200);
    // The unit is removed and a frame passes before the next case uses the same cell.
    eng::Destroy(g->gameObject());
    RunFrames(1);
  }
}

TEST_F(GoldenDecor, APaidSpeedUpPaysAtOnceAndOneBubbleHangsWhateverCallsIt) {
  auto* g = Place<Golden>("950", {2, 2}, kDenT0 + 5000);
  RunFrames(1);
  ASSERT_FALSE(Bubble(g));
  // The cycle has 5000 seconds to go; ending it moves the saved end back to the present.
  g->EndCycle();
  ASSERT_TRUE(Bubble(g));
  EXPECT_EQ(g->crafted, kDenT0);
  EXPECT_EQ(g->productTime, 0);
  g->Product();  // a second end: no second bubble, no second roll
  int bubbles = 0;
  // Each direct child adds at most one, so two bubbles hung side by side would give 2.
  for (eng::GameObject* child : g->gameObject()->children()) bubbles += child->GetComponentInChildren<BonusItem>(true) != nullptr;
  EXPECT_EQ(bubbles, 1);
  EXPECT_TRUE(g->needCollect);
}

TEST_F(GoldenDecor, TheSpeedUpPriceFollowsTheCycleLength) {
  // The upper end of each step belongs to the cheaper price: 3600 seconds cost 1 gem and 3601 cost
  // 2, with the next steps after 28800 and 43200.
  struct Case {
    int seconds, gems;
  } cases[] = {{3600, 1}, {3601, 2}, {7200, 2}, {28800, 2}, {28801, 3}, {43200, 3}, {43201, 5}, {86400, 5}};
  for (const Case& c : cases) EXPECT_EQ(SpeedUpPrice(SpeedPriceRule::Extended, c.seconds), c.gems) << c.seconds;
}

TEST_F(GoldenDecor, TheEarliestRunningCycleOfTheIslandIsItsNotificationTime) {
  auto* early = Place<Golden>("950", {2, 2}, kDenT0 + 500);
  auto* late = Place<Golden>("951", {4, 2}, kDenT0 + 900);
  RunFrames(1);
  ASSERT_TRUE(PushManager::GetPushArgs("GoldenDecorComplete")) << "registered by the first one";
  EXPECT_TRUE(Registered(early));
  EXPECT_TRUE(Registered(late));
  EXPECT_EQ(IslandTime(), kDenT0 + 500) << "the earlier of the two";
  early->EndCycle();  // its bubble waits: it no longer counts
  // A unit leaves the list when its payout is due, so the island's time moves on from 500 to 900,
  // the end of the cycle still running.
  EXPECT_FALSE(Registered(early));
  EXPECT_EQ(IslandTime(), kDenT0 + 900);
  TapBubble(early);
  // The tap starts the next cycle, and that puts the unit back on the list.
  EXPECT_TRUE(Registered(early)) << "back with its next cycle";
}

TEST_F(GoldenDecor, TheNotificationTypeIsRegisteredOnceForBothKinds) {
  EXPECT_FALSE(Golden::AddToPushManagerTriggerGolden());
  // The walker comes first on purpose: it has to set the flag on Golden, which a plain unit placed
  // later then finds set.
  auto* walker = Place<WalkenGolden>("961", {2, 2}, kDenT0 + 100);
  RunFrames(1);
  EXPECT_TRUE(Golden::AddToPushManagerTriggerGolden()) << "the first of either kind registers it";
  EXPECT_FALSE(walker->AddToPushManagerTrigger()) << "the walker's own flag is nobody's";
  const auto pushes = PushManager::GetPushes();
  EXPECT_EQ(std::count(pushes.begin(), pushes.end(), "GoldenDecorComplete"), 1);
  Place<Golden>("950", {4, 2}, kDenT0 + 100);
  RunFrames(1);
  const auto after = PushManager::GetPushes();
  // The second unit is of the other kind, and the type is still listed just once.
  EXPECT_EQ(std::count(after.begin(), after.end(), "GoldenDecorComplete"), 1);
}

TEST_F(GoldenDecor, OnAFriendsIslandItOffersTheVisitorsBonusAndStartsNothing) {
  // SetUp has already loaded the player's own island; this loads it again as a friend's.
  LoadIsland(true);
  auto* g = Place<Golden>("950", {2, 2}, kDenT0 + 100);
  auto* w = Place<WalkenGolden>("961", {4, 2}, kDenT0 + 100);
  RunFrames(1);
  EXPECT_TRUE(Bubble(g)) << "the visitor's bonus";
  EXPECT_FALSE(Bubble(w)) << "a walking one offers none";
  EXPECT_FALSE(Registered(g));
  EXPECT_FALSE(Registered(w));
  EXPECT_EQ(g->productTime, 0) << "no cycle of its own";
  const int before = g->productTime;
  // A running cycle would have 50 seconds left at this time, so an unchanged 0 shows that the sync
  // was ignored.
  SetNow(kDenT0 + 50);
  g->RefreshTime();
  EXPECT_EQ(g->productTime, before) << "the time sync does nothing on a friend's island";
}

TEST_F(GoldenDecor, AWalkingOneWithThreePayoutsPaysThreeTimesThenStaysIdle) {
  auto* w = Place<WalkenGolden>("960", {3, 3}, 0, true);
  RunFrames(1);
  EXPECT_TRUE(w->canWalk);
  EXPECT_FALSE(w->capacityZero);
  // The record says 0 payouts, yet a unit from the shop starts with the 3 of its entry.
  EXPECT_EQ(w->capacity, 3) << "a new one takes the entry's count";
  w->replace()->fromShop = false;
  const int coins = Coins();
  for (int payout = 1; payout <= 3; ++payout) {
    SCOPED_TRACE(payout);
    // The real cycle lasts 600 seconds; the countdown is cut to its last second for each payout.
    w->productTime = 1;
    RunSeconds(1.2);
    ASSERT_TRUE(Bubble(w));
    TapBubble(w);
    RunFrames(2);
    EXPECT_EQ(Coins(), coins + 30 * payout);
  }
  EXPECT_EQ(w->capacity, 0);
  // Used up means that a limited count has come down to 0. An entry without a limit also has no
  // count, and capacityZero tells the two apart.
  EXPECT_TRUE(w->UsedUp());
  EXPECT_FALSE(Registered(w)) << "no cycle runs any more";
  RunSeconds(5);
  EXPECT_FALSE(Bubble(w));
  // Starting a cycle by hand must not get round the limit either.
  w->Go(0, kDenT0, "0");
  RunSeconds(2);
  EXPECT_FALSE(Bubble(w)) << "a used-up unit starts nothing";
}

TEST_F(GoldenDecor, AWalkingOneWithoutALimitPaysWithoutEnd) {
  // 961 has no "capacity" and 962 has "0"; both mean payouts without a limit. Four rounds are one
  // more than the limited walker gets.
  for (const char* sid : {"961", "962"}) {
    SCOPED_TRACE(sid);
    auto* w = Place<WalkenGolden>(sid, {3, 3}, kDenT0 - 1);
    RunFrames(1);
    EXPECT_TRUE(w->capacityZero);
    for (int payout = 0; payout < 4; ++payout) {
      w->productTime = 1;
      RunSeconds(1.2);
      ASSERT_TRUE(Bubble(w)) << payout;
      TapBubble(w);
      RunFrames(2);
    }
    EXPECT_FALSE(w->UsedUp());
    EXPECT_TRUE(Registered(w));
    eng::Destroy(w->gameObject());
    RunFrames(1);
  }
}

TEST_F(GoldenDecor, AWalkingOneSavedWithItsPayoutsLeftKeepsThem) {
  // The last argument is the saved count of 1, against 3 in the entry. Reading the entry again on
  // load would hand out payouts already used.
  auto* w = Place<WalkenGolden>("960", {3, 3}, kDenT0 + 100, false, 0, 1);
  RunFrames(1);
  EXPECT_EQ(w->capacity, 1) << "the saved count, not the entry's";
  w->EndCycle();
  TapBubble(w);
  EXPECT_TRUE(w->UsedUp()) << "its last payout";
}

TEST_F(GoldenDecor, TheUnfreezersTaskHoldsTheCycleBackUntilTheLastIceCreatureIsDrivenAway) {
  UnFreezer* unfreezer = nullptr;
  // The record is restored at level 2 of the 3 creatures to drive away. Its cycle is 100 seconds
  // overdue, so without the task it would pay after a second.
  auto* w = Place<WalkenGolden>("963", {3, 3}, kDenT0 - 100, false, 2, 0, [&](eng::GameObject* go) {
    unfreezer = go->AddComponent<UnFreezer>();
    unfreezer->kickAwayCount = 3;
  });
  RunFrames(1);
  EXPECT_EQ(w->unitLevel, 2) << "restored from the save";
  EXPECT_TRUE(unfreezer->CanKill());
  EXPECT_TRUE(w->WaitsForTask());
  EXPECT_FALSE(Registered(w));
  // Three seconds are well past that one-second countdown, so the missing bubble is due to the
  // task.
  RunSeconds(3);
  EXPECT_FALSE(Bubble(w)) << "no cycle runs while the task is not done";
  // This raises the level from 2 to 3, which completes the task and starts the cycle in the same
  // call.
  unfreezer->DrivenAway();
  EXPECT_EQ(w->unitLevel, 3);
  EXPECT_FALSE(unfreezer->CanKill());
  EXPECT_TRUE(Registered(w)) << "the cycle starts at once";
  EXPECT_EQ(w->productTime, 1) << "a unit that never paid pays a second later";
  RunSeconds(1.2);
  EXPECT_TRUE(Bubble(w));
  unfreezer->DrivenAway();
  // At the full count a further call leaves the level alone.
  EXPECT_EQ(w->unitLevel, 3) << "nothing more to drive away";
}

TEST_F(GoldenDecor, OnlyAMoveableOneStrolls) {
  auto* walker = Place<WalkenGolden>("960", {5, 5}, kDenT0 + 1000);
  auto* statue = Place<WalkenGolden>("961", {8, 8}, kDenT0 + 1000);
  RunFrames(1);
  EXPECT_TRUE(walker->canWalk);
  EXPECT_FALSE(statue->canWalk);
  const Walk* moving = walker->GetComponent<Walk>();
  const Walk* standing = statue->GetComponent<Walk>();
  bool walked = false, stood = true;
  // 160 steps of a tenth of a second make 16 seconds, just past the longest wait of 15. Looking at
  // every step catches a stroll that begins and ends in between.
  for (int i = 0; i < 16 * 10; ++i) {
    RunSeconds(0.1);
    walked = walked || moving->walk;
    // One seen step is enough to make this false for good, as one stroll is enough to make walked
    // true.
    stood = stood && !standing->walk;
  }
  EXPECT_TRUE(walked) << "a stroll within 10 to 15 s";
  EXPECT_TRUE(stood);
}

}  // namespace
}  // namespace sky::test
