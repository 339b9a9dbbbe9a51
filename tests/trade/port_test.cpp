// The port: how it comes back from its record, what a tap opens in each of its states, the first tap
// on a built port, a time sync during its construction, the player's port level it publishes and
// keeps across a change of scene, and a friend's island where it takes no step.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/store.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "support/golden.h"
#include "trade/port.h"
#include "trade/ship.h"
#include "trade/ship_window.h"
#include "trade_fixture.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "workers/worker_unit.h"
#include "world/island.h"
#include "world/travel_window.h"

namespace sky {
// Declared by hand, in the namespace that defines them; the two SetUp methods below make the
// calls.
void RegisterTravelComponents();
void RegisterFarmingComponents();
}

namespace sky::test {
namespace {
namespace json = boost::json;

// Shared ground for the port tests. uc, stock and island() come from TradeTest, while wm is filled
// by SetUp, so Shown and CloseAll may only be used after SetUp has run.
class PortTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    RegisterTravelComponents();
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    // Exactly one worker is free at the start. The tests count on that number: a running
    // construction holds 1 worker, and freeFurry must be back at 1 once the port is destroyed.
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"TravelWindow", "ShipWindow"});
    SetNow(kT0);
    // The quest manager is a singleton, so reports left by an earlier test would otherwise be
    // counted by the test that expects exactly one reward.
    QuestManager::instance()->reported.clear();
  }
  // Brings a port back from a record with id 9 at cell {2, 2}, then picks it. upgrade is the
  // moment the construction finishes, on the same clock as kT0, not a duration; 0 means nothing is
  // running. The cast is unchecked, so Port::kSid must go on yielding a Port.
  Port* Restored(int level, int upgrade) {
    auto* p = static_cast<Port*>(Restore(Port::kSid, "Port", {2, 2}, 9, level, upgrade));
    Pick(p);
    return p;
  }
  static ConstructConfirm* Bubble(Unit* u) { return u->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
  static bool Noticed(Unit* u) { return u->gameObject()->GetComponentInChildren<NotificationSample>(true) != nullptr; }
  // The window names shown now, in the registry's order.
  std::string Shown() const {
    // Names are joined by commas, so comparing the result with a single name also proves that the
    // other three windows are not shown.
    std::string out;
    for (const char* name : {"ConstructWindow", "SpeedWindow", "TravelWindow", "ShipWindow"})
      if (Window* w = wm->GetWindow(name); w && w->isShown()) out += std::string(out.empty() ? "" : ",") + name;
    return out;
  }
  // The cases of a loop share one window manager. A window left open would appear in the next
  // case's Shown(), so the open list is emptied too and two frames run before the next port is
  // restored.
  void CloseAll() {
    for (const char* name : {"ConstructWindow", "SpeedWindow", "TravelWindow", "ShipWindow"})
      if (Window* w = wm->GetWindow(name); w && w->isShown()) w->CloseWindow();
    wm->openWindows.clear();
    RunFrames(2);
  }
  WindowManager* wm = nullptr;
};

TEST_F(PortTest, ARestoredPortResumesFromItsRecord) {
  struct Case {
    const char* what;
    int level, upgrade;
    bool bubble, ready, needCollect, cantClick;
    std::size_t workers;
    bool notice;
    // Seconds left, with the clock standing at kT0: a finish at kT0 + 30 gives 30, while a finish
    // at kT0 - 10 gives 0 and not -10.
    int constructTime;
  };
  const Case cases[] = {
      {"a finish in the past: ready to collect, no workers", 0, kT0 - 10, true, true, true, false, 0, false, 0},
      {"nothing running at level 0: the build notice, no bubble", 0, 0, false, false, false, false, 0, true, 0},
      {"still running: workers and a counting bubble", 0, kT0 + 30, true, false, false, true, 1, false, 30},
      {"built: nothing to do", 1, 0, false, false, false, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Port* p = Restored(c.level, c.upgrade);
    ASSERT_TRUE(p);
    RunFrames(2);
    EXPECT_EQ(p->gameObject()->name(), "Port") << "other features find the port by its name";
    EXPECT_EQ(p->maxLevel, 2);
    EXPECT_EQ(p->openProductLevel, 1);
    EXPECT_EQ(Bubble(p) != nullptr, c.bubble);
    // Read only where a bubble is expected; the rows without one have no ready state to compare.
    if (c.bubble) EXPECT_EQ(Bubble(p)->ready, c.ready);
    EXPECT_EQ(p->needCollect, c.needCollect);
    EXPECT_EQ(p->cantClick, c.cantClick);
    EXPECT_EQ(p->attachedFurry.size(), c.workers);
    EXPECT_EQ(Noticed(p), c.notice);
    EXPECT_EQ(p->constructTime(), c.constructTime);
    // Every case reuses id 9 and the same cell, so the old port has to go before the next is
    // restored. The frame after Destroy comes before the worker count is read.
    eng::Destroy(p->gameObject());
    RunFrames(1);
    EXPECT_EQ(uc->freeFurry.size(), 1u) << "a port destroyed while it is being built gives its workers back";
  }
}

TEST_F(PortTest, ATapOpensTheWindowOfThePortsState) {
  struct Case {
    const char* what;
    int level, upgrade, firstClick;
    const char* shown;
    // The stored flag after the tap. Only a built port sets it: the unbuilt and building rows
    // leave it at 0, and the third row takes it from 0 to 1.
    int firstClickAfter;
  };
  const Case cases[] = {
      {"unbuilt: the construction window", 0, 0, 0, "ConstructWindow", 0},
      {"building: the speed-up window", 0, kT0 + 30, 0, "SpeedWindow", 0},
      {"built, the first tap ever: the travel map", 1, 0, 0, "TravelWindow", 1},
      {"built, later taps: the ship window", 1, 0, 1, "ShipWindow", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The preference outlives a case, so it is written before each tap; otherwise the 1 left by
    // the third row would decide what a later row opens.
    eng::Prefs::SetInt(Port::kFirstClickKey, c.firstClick);
    Port* p = Restored(c.level, c.upgrade);
    ASSERT_TRUE(p);
    p->OpenWindow();
    RunFrames(2);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(eng::Prefs::GetInt(Port::kFirstClickKey), c.firstClickAfter);
    // Only the building row has a non-zero upgrade, so it alone expects a window here.
    EXPECT_EQ(p->GetWindow() != nullptr, c.upgrade != 0) << "the speed-up window returns to a building port only";
    // Another tap while the window is open opens nothing more.
    p->OpenWindow();
    RunFrames(1);
    EXPECT_EQ(Shown(), c.shown);
    CloseAll();
    eng::Destroy(p->gameObject());
    RunFrames(1);
    EXPECT_EQ(uc->freeFurry.size(), 1u) << "a port destroyed while it is being built gives its workers back";
  }
  auto* ship = wm->GetTyped<ShipWindow>("ShipWindow");
  ASSERT_TRUE(ship);
  ASSERT_TRUE(ship->upgradeButtonParticles);
  EXPECT_FALSE(ship->upgradeButtonParticles->activeSelf()) << "a tap on the port makes nothing shine";
}

TEST_F(PortTest, TheCollectPublishesThePortLevelAndTheDestructionTakesItBack) {
  Port* p = Restored(0, kT0 - 10);
  ASSERT_TRUE(p && p->needCollect);
  EXPECT_EQ(uc->portLevel, 0);
  // Taken before the tap, because the check is on the gain of 5 and not on the total.
  const int exp = stock->GetMaterialCount(4);
  p->Clicked();  // the tap goes to the ready bubble
  EXPECT_EQ(p->unitLevel, 1);
  EXPECT_EQ(uc->portLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(4), exp + 5);
  EXPECT_FALSE(p->needCollect);
  EXPECT_EQ(p->upgrade, 0);
  EXPECT_EQ(p->formulaId.front(), "0");
  int rewards = 0;
  // The comparison adds 1 for a report that matches both controller and event and 0 for others, so
  // unrelated reports do no harm and a second reward would make the total 2.
  for (const auto& r : QuestManager::instance()->reported) rewards += r.controller == "port" && r.event == "reward";
  EXPECT_EQ(rewards, 1);
  // Changes are looked up by the unit's id as text; 9 is the id given in Restored.
  const UnitData* saved = uc->currentUnitChanges.Find("9");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->level, 1);
  eng::Destroy(p->gameObject());
  RunFrames(1);
  EXPECT_EQ(uc->portLevel, 0);
}

TEST_F(PortTest, ATimeSyncDuringTheConstructionCountsFromTheFinish) {
  Port* p = Restored(0, kT0 + 30);
  ASSERT_TRUE(p && p->cantClick);
  // The clock jumps 20 seconds without any frames being run. Had the port merely kept its own
  // countdown, it would still show 30; counted from the finish it shows 30 - 20 = 10.
  SetNow(kT0 + 20);
  UnixTime::OnServerTimeSync().Invoke();
  EXPECT_EQ(p->constructTime(), 10);
  // Nine of the ten seconds pass, so the port is still building. The two seconds that follow bring
  // the total to 11, past the finish.
  RunSeconds(9);
  EXPECT_TRUE(p->cantClick);
  RunSeconds(2);
  EXPECT_TRUE(p->needCollect);
  EXPECT_FALSE(p->cantClick);
}

TEST_F(PortTest, OnAFriendsIslandTheTimeAndTheCollectChangeNothing) {
  Port* p = Restored(0, kT0 + 30);
  ASSERT_TRUE(p);
  // Set after the restore, so the port has already begun its count of 30. On the player's own
  // island the refresh below would bring that to 10.
  App::instance()->isFriendWorld = true;
  SetNow(kT0 + 20);
  p->RefreshTime();
  EXPECT_EQ(p->constructTime(), 30);
  // The level is raised by hand so that a collect which did take effect would have a 1 to publish;
  // portLevel staying 0 then means something.
  p->unitLevel = 1;
  p->Collect(true);
  EXPECT_EQ(uc->portLevel, 0);
  EXPECT_EQ(p->upgrade, kT0 + 30);
  // The flag sits on the shared App instance and would leak into later tests. The checks after it
  // was set are EXPECTs, which do not leave the test, so this line is reached even when one fails.
  App::instance()->isFriendWorld = false;
}

TEST_F(PortTest, TheSaveKeepsThePortLevelAcrossAChangeOfSceneAndARestart) {
  Port* p = Restored(0, kT0 - 10);
  ASSERT_TRUE(p);
  p->Clicked();
  ASSERT_EQ(uc->portLevel, 1);
  // A travel saves before the scene goes; the port's destruction comes after.
  const json::value user = SavedUser();
  EXPECT_EQ(eng::json::getInt(user, "portLevel"), 1);
  // The snapshot was taken while the port still stood, so it holds level 1. Loading from it shows
  // that the level survives without a port being collected again.
  LoadIsland(user.as_object());
  EXPECT_EQ(uc->portLevel, 1) << "the next scene reads the saved level";
  EXPECT_EQ(eng::json::getInt(SavedUser(), "portLevel"), 1) << "and saves it again";
}


// ---- Pictures ----

class PortPictures : public PortTest {
 protected:
  void SetUp() override {
    PortTest::SetUp();
    RegisterFarmingComponents();  // the pictures follow the animator's state
    InstallBundlePictures();
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<eng::Camera>()->orthographicSize = 2.5f;
  }
  // The shipped template of SID placed at CELL as the island restores it.
  template <class U>
  U* Shipped(const std::string& sid, eng::Vec2 cell, int id, int level, int upgrade) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/" + sid + ".json");
    const auto tpl = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    if (!tpl) return nullptr;
    eng::GameObject* go = eng::Instantiate(*tpl, eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(go, UnitData(sid, id, int(cell.x), int(cell.y), 1, level, upgrade, 0, {"0"}, 0, "Island1"));
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    RunSeconds(0.5);
    return go->GetComponentInChildren<U>();
  }
};

TEST_F(PortPictures, ThePortUnderConstructionAndThenBuiltBesideTheTent) {
  Tent* tent = Shipped<Tent>(Tent::kSid, {6, 1}, 11, 1, 0);
  ASSERT_TRUE(tent && tent->ship());
  Port* port = Shipped<Port>(Port::kSid, {1, 2}, 9, 0, kT0 + 30);
  ASSERT_TRUE(port && port->cantClick);
  EXPECT_EQ(port->gameObject()->name(), "Port");
  // The midpoint of the two buildings, so that both are framed by one camera position.
  const eng::Vec3 between = (port->gameObject()->position() + tent->gameObject()->position()) * 0.5f;
  eng::Camera::main()->gameObject()->setPosition(between + eng::Vec3{0, 0.2f, -10});
  RunSeconds(10);
  ExpectFrameMatchesGolden("trade_port_under_construction", 720, 1280);
  // With the half second in Shipped and the 10 seconds before the first picture, this makes 31.5
  // seconds, past the 30 the construction needs.
  RunSeconds(21);
  ASSERT_TRUE(port->needCollect);
  port->Clicked();
  RunSeconds(6);  // the reward's icons have flown
  ASSERT_EQ(port->unitLevel, 1);
  ExpectFrameMatchesGolden("trade_port_built_beside_tent", 720, 1280);
}

}  // namespace
}  // namespace sky::test
