// Freezers: the square they freeze (and what they never freeze), a freezer in a closed zone, two
// squares over one unit, the golden walker's kicks (three of four, one message, a used-up walker),
// the notice on a frozen unit and the freezer spawner's order.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "core/templates_manager.h"
#include "creature_fixture.h"
#include "support/golden.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/replace.h"
#include "kick_buildings/bfloors.h"
#include "minigames/freezer.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/territory_help_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "engine/ui/label.h"
#include "workers/walk.h"
#include "world/clouds.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// The golden walker's part that the kicks reach: a unit that hears its last kick.
class KickingUnit : public Unit, public IfreezerHandler {
  SKY_COMPONENT(KickingUnit)
 public:
  int unfreezes = 0;
  void OnUnfreeze() override { ++unfreezes; }
};

// Tests put units and freezers down and then run 0.15 s, enough for an open freezer's first look
// around to freeze what stands in its square. A unit must be on its cell before that look.
class Freezers : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    LoadAtLevel(5);
  }
  Freezer* PlaceFreezer(eng::Vec2 cell, const std::string& sid = "2391") {
    return PlaceCreature(sid, cell)->GetComponentInChildren<Freezer>();
  }
  // A 1 x 1 unit of SID on CELL; WITH adds the component that makes it a kind.
  template <class Kind = Unit>
  Replace* Bare(eng::Vec2 cell, const std::string& sid = "102", const std::function<void(eng::GameObject*)>& with = {}) {
    auto* root = eng::GameObject::Create("Root" + sid, island->gameObject());
    auto* go = eng::GameObject::Create("Unit", root);
    go->AddComponent<SpriteRenderer>()->bounds = {-0.2f, 0, 0.4f, 0.4f};
    Unit* unit = go->AddComponent<Kind>();
    unit->sid = sid;
    // WITH runs before Replace is added, so the component that makes the unit a kind is already
    // there when Replace arrives.
    if (with) with(go);
    Replace* rep = go->AddComponent<Replace>();
    rep->unitIsland = island;
    rep->positionInGrid = cell;
    // A freezer lists what it caught by this id, so ids must differ; they run from 9001 up.
    rep->id = ++nextId;
    OccupyCells(island, cell, {1, 1}, unit);
    return rep;
  }
  // Asks for state and tint together. Free below is not its opposite: a unit with a FROZEN state
  // and a white sprite is neither, so a half-done change fails both checks.
  static bool Frozen(const Replace* r) {
    const SpriteRenderer* s = r->GetComponent<SpriteRenderer>();
    return r->blockState == IReplace::BlockState::FROZEN && s->color == Freezer::kFrozenTint;
  }
  static bool Free(const Replace* r) {
    const SpriteRenderer* s = r->GetComponent<SpriteRenderer>();
    return r->blockState == IReplace::BlockState::FREE && s->color == eng::Color::white();
  }
  SimpleWindow* Message() const { return wm->simpleWindow(); }
  int nextId = 9000;
};

TEST_F(Freezers, ASquareAroundTheFreezerFreezesExceptTheUnitsNeverFrozen) {
  Replace* inside = Bare({8, 9});
  Replace* corner = Bare({7, 7});  // trunc(10 - 3) is the first column
  Replace* pastEdge = Bare({13, 13});  // the square ends before 10 + 3
  struct Case {
    const char* name;
    Replace* rep;
  };
  // All four stand inside the square, columns and rows 7 to 12, so nothing but their kind can keep
  // them free.
  const Case never[] = {
      {"a walker", Bare({9, 8}, "102", [](eng::GameObject* g) { g->AddComponent<Walk>(); })},
      {"a floors building", Bare({11, 11}, "102", [](eng::GameObject* g) { g->AddComponent<BFloors>(); })},
      {"the tower 2113", Bare({11, 9}, "2113")},
      {"an island cloud", Bare<IslandCloudUnit>({9, 11}, "1990")},
  };
  Freezer* freezer = PlaceFreezer({10, 10});
  EXPECT_EQ(freezer->freezeArea, 3) << "from its template";
  RunSeconds(0.15);
  EXPECT_TRUE(Frozen(inside));
  EXPECT_TRUE(Frozen(corner));
  EXPECT_TRUE(Free(pastEdge));
  for (const Case& c : never) EXPECT_TRUE(Free(c.rep)) << c.name;
  EXPECT_EQ(freezer->catchedUnitsReplace.size(), 2u);
  EXPECT_EQ(freezer->replace()->blockState, IReplace::BlockState::FREE) << "never its own square";
}

TEST_F(Freezers, NearTheGridsEdgeOnlyItsCellsCount) {
  Replace* atCorner = Bare({0, 0});
  // The square runs from the cell minus 3 up to, but not including, the cell plus 3. Around 1 that
  // is -2 to 3, clipped to 0 to 3; around 19 it is 16 to 21, clipped to 16 to 19, so 4 x 4 = 16
  // cells either way.
  Freezer* freezer = PlaceFreezer({1, 1});
  RunSeconds(0.15);
  EXPECT_TRUE(Frozen(atCorner));
  EXPECT_EQ(SquareCells(island, {1, 1}, 3).size(), 16u) << "columns and rows 0 to 3 of the 6 x 6 square";
  EXPECT_EQ(SquareCells(island, {19, 19}, 3).size(), 16u) << "columns and rows 16 to 19";
  EXPECT_TRUE(freezer);
}

TEST_F(Freezers, AFreezerInAClosedZoneFreezesHalfASecondAfterItOpens) {
  Replace* inside = Bare({9, 9});
  // Built by hand, not through PlaceFreezer, because the state has to be BLOCKED before the copy
  // joins the island and before a frame runs; an open freezer would freeze the unit within 0.15 s.
  eng::GameObject* copy = templates->InstantiateUnit("2391");
  Replace* rep = copy->GetComponentInChildren<Replace>();
  rep->blockState = IReplace::BlockState::BLOCKED;
  rep->unitIsland = island;
  rep->positionInGrid = {10, 10};
  copy->SetParent(island->gameObject());
  Freezer* freezer = copy->GetComponentInChildren<Freezer>();
  OccupyCells(island, {10, 10}, {1, 1}, freezer);
  uc->BuyUnit(copy);
  RunSeconds(1);
  EXPECT_TRUE(Free(inside)) << "its zone is still closed";
  // The state turns FREE inside the call, while the freezing follows later; 0.4 s and then 0.55 s
  // in all bracket the 0.5 s.
  freezer->Unblock("0");
  EXPECT_EQ(rep->blockState, IReplace::BlockState::FREE);
  RunSeconds(0.4);
  EXPECT_TRUE(Free(inside));
  RunSeconds(0.15);
  EXPECT_TRUE(Frozen(inside)) << "0.5 s after the opening";
}

TEST_F(Freezers, ATapOnAFrozenUnitShowsTheNoticeAndOnTheFreezerItsHelp) {
  Replace* inside = Bare({9, 9});
  Freezer* freezer = PlaceFreezer({10, 10});
  RunSeconds(0.15);
  ASSERT_TRUE(Frozen(inside));
  Freezer::ShowWindow();
  RunFrames(2);
  ASSERT_TRUE(Message()->isShown());
  EXPECT_EQ(Message()->messageLabel->text(), window_services::Text("quests:300:description"));
  EXPECT_EQ(Message()->titleLabel->text(), window_services::Text("flash:1401784528880"));
  Message()->gameObject()->SetActive(false);
  app->EnableDisableCamera(false);
  RunFrames(2);
  freezer->OpenWindow();
  RunFrames(2);
  EXPECT_TRUE(wm->territoryHelpWindow()->isShown()) << "the feature help";
}

TEST_F(Freezers, AUnitInTwoSquaresIsFreedByTheFirstToLeave) {
  // Column 10 belongs to both squares: 5 to 10 around the left freezer and 9 to 14 around the
  // right one.
  Replace* shared = Bare({10, 10});
  Freezer* left = PlaceFreezer({8, 10});
  Freezer* right = PlaceFreezer({12, 10}, "2392");
  RunSeconds(0.15);
  ASSERT_TRUE(Frozen(shared));
  EXPECT_EQ(left->catchedUnitsReplace.count(shared->id), 1u);
  EXPECT_EQ(right->catchedUnitsReplace.count(shared->id), 1u);
  // Goes by the left freezer's own list without asking the right one, whose entry stays. So being
  // listed in catchedUnitsReplace does not prove that a unit is still frozen.
  left->UnFreezeUnits();
  EXPECT_TRUE(Free(shared)) << "although the other freezer still lists it";
  EXPECT_EQ(right->catchedUnitsReplace.count(shared->id), 1u);
}

TEST_F(Freezers, AWalkerNearFourFreezersKicksThreeAndSaysSoOnce) {
  // Handles turn false once their freezer is destroyed, which lets the test count the survivors;
  // raw pointers would dangle.
  std::vector<eng::Handle<Freezer>> freezers;
  for (eng::Vec2 at : {eng::Vec2{4, 4}, {6, 4}, {4, 6}, {6, 6}}) freezers.emplace_back(PlaceFreezer(at));
  Replace* frozen = Bare({5, 5});
  RunSeconds(0.15);
  ASSERT_TRUE(Frozen(frozen));
  UnFreezer* unfreezer = nullptr;
  Replace* walker = Bare<KickingUnit>({5, 8}, "506", [&](eng::GameObject* g) { unfreezer = g->AddComponent<UnFreezer>(); });
  auto* unit = walker->GetComponent<KickingUnit>();
  uc->BuyUnit(walker->Root());
  QuestManager::instance()->reported.clear();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  // Looks up all four at once; the limit of three applies when the kicks land, not here.
  unfreezer->FindFreezer();
  EXPECT_EQ(unfreezer->catchedFreezers.size(), 4u);
  RunSeconds(0.9);
  EXPECT_EQ(unit->unitLevel, 0) << "the kicks come 1 s after the placement";
  RunSeconds(0.2);
  // The level serves as the count of kicks: from 0 to 3, where CanKill turns false.
  EXPECT_EQ(unit->unitLevel, 3);
  EXPECT_FALSE(unfreezer->CanKill());
  EXPECT_EQ(unit->unfreezes, 1) << "its handler hears the last kick";
  ASSERT_TRUE(Message()->isShown());
  EXPECT_EQ(Message()->messageLabel->text(), window_services::Text("flash:1475750150693")) << "the message once";
  EXPECT_GT(stock->GetMaterialCount(Stock::COINS), coins) << "the loot of the kicked";
  int reports = 0;
  // Other reports may stand in the list, so the three kicks are picked out by controller, event
  // and the walker's sid.
  for (const QuestManager::Reported& r : QuestManager::instance()->reported)
    if (r.controller == "walkgolden" && r.event == "unfreeze" && r.fId == "506") {
      ++reports;
      EXPECT_DOUBLE_EQ(r.delay, 1);
    }
  EXPECT_EQ(reports, 3);
  // About 1.3 s after the kicks, past the 1.04 s a disappearance lasts.
  RunSeconds(1.2);
  int left = 0;
  for (auto& f : freezers) left += bool(f);
  EXPECT_EQ(left, 1) << "three gone after their animation, one stays";
  EXPECT_EQ(uc->unitData.Find(std::to_string(walker->id))->level, 3) << "the walker's level is saved";

  // Used up: put down again beside the last freezer, it kicks nothing.
  unfreezer->FindFreezer();
  // Longer than the 1 s delay, so a further kick would have landed by now.
  RunSeconds(1.5);
  left = 0;
  for (auto& f : freezers) left += bool(f);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(unit->unitLevel, 3);
  EXPECT_EQ(unit->unfreezes, 1);
}

TEST_F(Freezers, AKickedFreezerLeavesTheIslandAndTheSave) {
  Replace* frozen = Bare({9, 9});
  Freezer* freezer = PlaceFreezer({10, 10});
  const int id = freezer->replace()->id;
  const eng::Handle<Freezer> kept(freezer);
  RunSeconds(0.15);
  // The units come free within the call; the freezer itself goes after its 1.04 s, so it still
  // exists at 1 s and is gone at 1.1 s.
  freezer->UnFreezeUnits();
  EXPECT_TRUE(Free(frozen));
  RunSeconds(1);
  EXPECT_TRUE(kept) << "its disappearance lasts 1.04 s";
  RunSeconds(0.1);
  EXPECT_FALSE(kept);
  EXPECT_EQ(uc->unitData.Find(std::to_string(id)), nullptr);
  EXPECT_FALSE(island->Node(10, 10)->isWall) << "its cell is free";
  // The node may keep entries for what left, as long as they are empty.
  for (const auto& o : island->Node(10, 10)->obj) EXPECT_FALSE(o) << "nothing stands there";
}

TEST_F(Freezers, TheSpawnerPlacesTheScenesSidsThenRandomPicksOnce) {
  eng::Prefs::SetInt(FreezerSpawner::kSpawnedKey, 0);
  auto* spawner = eng::GameObject::Create("FreezerSpawner")->AddComponent<FreezerSpawner>();
  spawner->freezerSids = {"2391", "2392"};
  // Nine picks on top of the two fixed sids make 11, but there are nine positions, so the last two
  // picks go unplaced: position k takes freezerSids[k].
  spawner->needSpawnCount = 9;
  for (int k = 0; k < 9; ++k) spawner->positionsToSpawn.push_back({float(2 + 2 * k), 17});
  RunFrames(1);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunFrames(2);
  EXPECT_EQ(spawner->freezerSids.size(), 11u) << "nine random picks appended";
  // Keyed by column because the order of the found freezers is not relied on. The columns 2, 4 and
  // so on to 18 differ, so nine entries mean no position was skipped.
  std::map<int, std::string> byColumn;
  for (Freezer* f : eng::FindObjectsOfType<Freezer>()) byColumn[int(f->replace()->positionInGrid.x)] = f->sid;
  ASSERT_EQ(byColumn.size(), 9u);
  EXPECT_EQ(byColumn[2], "2391");
  EXPECT_EQ(byColumn[4], "2392");
  for (int k = 2; k < 9; ++k) EXPECT_EQ(byColumn[2 + 2 * k], spawner->freezerSids[k]) << k;
  EXPECT_EQ(eng::Prefs::GetInt(FreezerSpawner::kSpawnedKey, 0), 1);
  EXPECT_EQ(eng::FindObjectsOfType<Freezer>().front()->type, "Invader");

  // A second island load with the marker set places nothing.
  auto* again = eng::GameObject::Create("FreezerSpawner2")->AddComponent<FreezerSpawner>();
  again->freezerSids = {"2391"};
  again->positionsToSpawn = {{3, 3}};
  RunFrames(1);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunFrames(2);
  EXPECT_EQ(eng::FindObjectsOfType<Freezer>().size(), 9u);
}

TEST_F(Freezers, ASceneThatHoldsAFreezerGetsNoneAndKeepsItsMarker) {
  eng::Prefs::SetInt(FreezerSpawner::kSpawnedKey, 0);
  // Already on the island when the load event comes, and that alone stops the spawner: the marker
  // is 0 and sids and positions are there.
  PlaceFreezer({3, 3});
  auto* spawner = eng::GameObject::Create("FreezerSpawner")->AddComponent<FreezerSpawner>();
  spawner->freezerSids = {"2391"};
  spawner->positionsToSpawn = {{6, 6}, {8, 8}};
  RunFrames(1);
  UserController::InvokedOnAllUnitsLoad().Invoke();
  RunFrames(2);
  EXPECT_EQ(eng::FindObjectsOfType<Freezer>().size(), 1u);
  // Still 0, the value with which a spawner may place; stopping here does not use up its one time.
  EXPECT_EQ(eng::Prefs::GetInt(FreezerSpawner::kSpawnedKey, 0), 0);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(Freezers, StoredPictureOfFrozenUnitsBesideAFreezer) {
  // The units stand before the freezer's first look around.
  PlaceCreature("2199", {8, 9});
  PlaceCreature("2752", {12, 10});
  // Column 14 lies past the square's last column, 12, on which the unit before stands.
  PlaceCreature("2239", {14, 7});  // outside its square
  Freezer* freezer = PlaceFreezer({10, 10});
  RunSeconds(0.5);
  const eng::Vec3 at = freezer->gameObject()->position();
  cam->gameObject()->setPosition({at.x + 0.4f, at.y + 0.3f, cam->gameObject()->position().z});
  RunFrames(3);
  ExpectFrameMatchesGolden("freezer_and_frozen_units", 720, 1280);
}

}  // namespace
}  // namespace sky::test
