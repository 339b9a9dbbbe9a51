// The ship in its tent: the hold's capacity by level, an upgrade counted down or bought for gems,
// the taps on the ship and the tent with the help's shine, a friend's island, and an upgrade that
// outlives its scene in the player's save.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "core/app.h"
#include "engine/json.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "trade/ship.h"
#include "trade/ship_window.h"
#include "trade_fixture.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Loads an island from an empty save before each test. A test can call Load again to stand for the
// next scene.
class ShipTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    Load({});
  }
  // Works on a copy of the save with tPhase forced to -1, whatever the caller passed. One free
  // worker is added per load, and a counted-down upgrade is expected to attach it. wm is replaced
  // as well, so windows must be fetched again after a load.
  void Load(const json::object& user) {
    json::object u = user;
    u["tPhase"] = -1;
    LoadIsland(u);
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"ShipWindow"});
    QuestManager::instance()->reported.clear();
  }
  // The tent restored on the island with its ship, both started.
  Tent* MakeTent() {
    // Null when the restore fails, which the callers assert on before they use the tent.
    auto* tent = static_cast<Tent*>(Restore(Tent::kSid, "Tent", {3, 3}, 12, 1, 0));
    if (!tent) return nullptr;
    // The ship is a child of the tent, so destroying the tent's object takes the ship with it. All
    // components are in place before the two frames that let them start.
    auto* go = eng::GameObject::Create(Ship::kObjectName, tent->gameObject());
    go->AddComponent<SpriteRenderer>()->sprite = "ship";
    auto* s = go->AddComponent<Ship>();
    s->sid = "790";
    go->AddComponent<Replace>();
    RunFrames(2);
    return tent;
  }
  ShipWindow* Window() const { return wm->GetTyped<ShipWindow>("ShipWindow"); }
  WindowManager* wm = nullptr;
};

// The gains add up over the levels: level 2 gives 25 + 15 + 20 = 60 and level 3 gives 60 + 30 =
// 90. Level 5 stays at 90, since nothing is added beyond that.
TEST_F(ShipTest, TheHoldHolds25AndWhatEachLevelBelowTheShipsAdds) {
  struct Case {
    int level, limit;
  };
  const Case cases[] = {{0, 25}, {1, 40}, {2, 60}, {3, 90}, {5, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Set before the tent is made, because the ship takes its level and works out the capacity as
    // it starts.
    uc->shipLevel = c.level;
    Tent* tent = MakeTent();
    ASSERT_TRUE(tent && tent->ship());
    EXPECT_EQ(tent->ship()->unitLevel, c.level);
    EXPECT_EQ(stock->shipLimit, c.limit) << "a level without \"c\" adds nothing";
    EXPECT_EQ(tent->ship()->replace()->unitIsland.get(), tent->replace()->unitIsland.get()) << "the tent's island";
    // The old tent goes, and a frame passes, before the next case builds its own.
    eng::Destroy(tent->gameObject());
    RunFrames(1);
  }
}

TEST_F(ShipTest, AnUpgradeRaisesTheLevelAndTheCapacityWhenItEnds) {
  struct Case {
    const char* what;
    int finishIn;  // seconds from now; 0 is bought for gems
    bool sameFrame;
  };
  const Case cases[] = {{"counted down with a worker", 60, false}, {"bought for gems: at once", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uc->shipLevel = 0;
    Tent* tent = MakeTent();
    ASSERT_TRUE(tent);
    Ship* ship = tent->ship();
    SetNow(kT0);
    // The first argument is an absolute end time. With finishIn 0 it equals the present, so the
    // upgrade must be complete when the call returns; no frame runs before the checks below.
    ship->Go(kT0 + c.finishIn, 0, "0");
    if (!c.sameFrame) {
      EXPECT_TRUE(ship->cantClick);
      EXPECT_EQ(ship->attachedFurry.size(), 1u);
      EXPECT_EQ(ship->startTime, kT0);
      EXPECT_EQ(stock->shipLimit, 25) << "not before the end";
      // One second beyond the end, 61 for an upgrade of 60, so that the last tick is surely
      // included.
      RunSeconds(c.finishIn + 1);
    }
    EXPECT_EQ(ship->unitLevel, 1);
    EXPECT_EQ(uc->shipLevel, 1);
    EXPECT_EQ(stock->shipLimit, 40);
    EXPECT_FALSE(ship->cantClick);
    EXPECT_TRUE(ship->attachedFurry.empty());
    EXPECT_EQ(ship->upgrade, 0);
    int rewards = 0;
    // Adds the comparison as 0 or 1. Exactly one reward must be reported, so finishing twice would
    // fail here.
    for (const auto& r : QuestManager::instance()->reported) rewards += r.controller == "ship" && r.event == "reward";
    EXPECT_EQ(rewards, 1);
    QuestManager::instance()->reported.clear();
    eng::Destroy(tent->gameObject());
    RunFrames(1);
  }
}

TEST_F(ShipTest, ATapOnTheShipOrTheTentOpensTheWindowAndOnlyTheHelpMakesItShine) {
  Tent* tent = MakeTent();
  ASSERT_TRUE(tent);
  // The steps share one tent and one window and their order matters: the shine left by the first
  // must be switched off by the plain tap that follows. The tent's own help opens the window
  // without a shine.
  struct Step {
    const char* what;
    void (*tap)(Tent*);
    bool shine;
  };
  const Step steps[] = {
      {"the help on the ship", [](Tent* t) { t->ship()->OnHelp(nullptr); }, true},
      {"then a plain tap on the tent", [](Tent* t) { t->Clicked(); }, false},
      {"the help on the tent", [](Tent* t) { t->OnHelp(nullptr); }, false},
      {"a tap on the ship", [](Tent* t) { t->ship()->Clicked(); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.tap(tent);
    RunFrames(1);
    ShipWindow* w = Window();
    ASSERT_TRUE(w && w->isShown());
    ASSERT_TRUE(w->upgradeButtonParticles);
    EXPECT_EQ(w->upgradeButtonParticles->activeSelf(), s.shine);
    EXPECT_EQ(tent->ship()->unitWindow.get(), w->gameObject());
    w->CloseWindow();
    RunFrames(1);
  }
  // The flag lives on the App instance, so it is put back at the end of the test.
  App::instance()->isFriendWorld = true;
  tent->Clicked();
  tent->ship()->Clicked();
  RunFrames(1);
  EXPECT_FALSE(Window()->isShown()) << "nothing on a friend's island";
  App::instance()->isFriendWorld = false;
}

TEST_F(ShipTest, ARunningUpgradeIsSavedAndResumedByTheNextScene) {
  struct Case {
    const char* what;
    int finishIn;     // 0: no upgrade started
    int nextSceneAt;  // seconds after the start, when the next scene loads
    bool running;     // the next scene's ship still counts down
    int level;        // its level once the next scene has started
  };
  const Case cases[] = {
      {"ahead: counted down with a worker", 60, 10, true, 0},
      {"passed: the level at once", 60, 100, false, 1},
      {"none", 0, 10, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uc->shipLevel = 0;
    Tent* tent = MakeTent();
    ASSERT_TRUE(tent);
    // The upgrade is left running while the save is taken, so the save holds its absolute end
    // time, or 0 when none was started.
    if (c.finishIn) tent->ship()->Go(kT0 + c.finishIn, 0, "0");
    const json::value user = SavedUser();
    const json::value* saved = eng::json::find(user, "shipUpgrade");
    EXPECT_EQ(saved ? eng::json::asInt(*saved) : 0, c.finishIn ? kT0 + c.finishIn : 0);
    // A travel or a restart: the next scene starts from the save.
    Load(user.as_object());
    // The clock moves on before the new ship is made, so the ship meets the later time as it
    // starts. At 10 seconds an upgrade of 60 has 50 left; at 100 it ended 40 seconds ago and is
    // completed at once.
    SetNow(kT0 + c.nextSceneAt);
    Ship* ship = MakeTent()->ship();
    EXPECT_EQ(ship->cantClick, c.running);
    EXPECT_EQ(ship->unitLevel, c.level);
    EXPECT_EQ(stock->shipLimit, c.level ? 40 : 25);
    if (c.running) {
      EXPECT_EQ(ship->attachedFurry.size(), 1u);
      EXPECT_EQ(ship->constructTime, c.finishIn - c.nextSceneAt);
      RunSeconds(c.finishIn - c.nextSceneAt + 1);
      EXPECT_EQ(ship->unitLevel, 1);
      EXPECT_EQ(stock->shipLimit, 40);
    }
    const json::value after = SavedUser();
    EXPECT_EQ(eng::json::getInt(after, "shipUpgrade"), 0) << "nothing left to resume";
    EXPECT_EQ(eng::json::getInt(after, "shipLevel"), c.finishIn ? 1 : 0);
    // Back to level 0 with no upgrade, so that a finished case does not raise the level of the
    // next.
    Load({{"shipLevel", 0}, {"shipUpgrade", 0}});
  }
}

TEST_F(ShipTest, AnOlderSaveWithoutARunningUpgradeLoadsAsNone) {
  json::value user = SavedUser();
  user.as_object().erase("shipUpgrade");
  Load(user.as_object());
  EXPECT_EQ(uc->shipUpgrade, 0);
  // Text in place of a number reads as 0 in memory, yet saving must not overwrite it with that 0.
  Load({{"shipUpgrade", "soon"}});
  EXPECT_EQ(uc->shipUpgrade, 0);
  EXPECT_EQ(SavedUser().at("shipUpgrade"), "soon") << "a value that cannot be read is kept as it was saved";
}

}  // namespace
}  // namespace sky::test
