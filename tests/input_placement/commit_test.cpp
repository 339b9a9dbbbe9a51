// Dragging a lifted unit over the grid and committing it: it stays where the cells take it, or
// goes back; its record follows only a commit.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app.h"
#include "engine/anim/animator.h"
#include "engine/particles/particles.h"
#include "input/replace.h"
#include "periphery/particle_sort_order.h"
#include "placement_fixture.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "workers/walk.h"
#include "workers/worker_unit.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Each test lifts a placed unit, drags it and ends the placement in some way, then compares the
// cell, the colour and the saved record. TileColor takes an index into the unit's own footprint
// tiles, not a grid cell.
class CommitTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    LoadIsland();
  }
  eng::Color TileColor(Replace* r, std::size_t i) {
    return r->grid.at(i)->GetComponentInChildren<SpriteRenderer>(true)->color;
  }
};

TEST_F(CommitTest, CommitOnFreeTakenOutsideAndWallCells) {
  struct Case {
    const char* name;
    eng::Vec2 target;
    bool stays;
  };
  const Case cases[] = {
      {"free cells", {8, 3}, true},
      {"cells of another unit", {11, 10}, false},
      {"a wall cell", {4, 12}, false},
      {"reaching the last column", {17, 3}, false},
      {"a closed zone", {3, 15}, false},
  };
  PlaceUnit("102", {12, 11}, 50, "Decor");  // cells 12..13 x 11..12
  island->Node(5, 13)->isWall = true;
  // Rows 0 to 14 belong to the open zone 1 and rows 15 to 19 to the closed zone 2. The target (3,
  // 15) is free of walls, so only its zone can refuse it.
  island->zoneCount = 2;
  island->openZones = {"1"};
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) island->Node(x, y)->zoneId = y < 15 ? 1 : 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replace* r = PlaceUnit("100", {3, 3}, 10);
    RunFrames(1);
    Lift(r);
    ASSERT_TRUE(r->isUp);
    DragTo(r, c.target);
    EXPECT_EQ(r->positionInGrid, c.target);
    // At the grid's edge too: the commit refuses a footprint reaching the last column, so it shows red.
    EXPECT_EQ(r->canPlace, c.stays);
    // Tile 4 is the middle one of the 3 x 3 footprint. From (17, 3) the middle is (18, 4), a free
    // cell off the edge, and it must still be red: one bad cell blocks the whole footprint.
    EXPECT_EQ(TileColor(r, 4), c.stays ? Replace::kFreeTint : Replace::kBlockedTint);
    r->DeniedConfirmReplace(false);  // the confirm button
    const eng::Vec2 now = c.stays ? c.target : eng::Vec2{3, 3};
    EXPECT_EQ(r->positionInGrid, now);
    // The far corner shows that the full footprint is taken, after a commit and after a return
    // alike: (10, 5) for the first case, (5, 5) for the refused ones. The record stores the grid's
    // y as z.
    EXPECT_TRUE(Wall(int(now.x) + 2, int(now.y) + 2));
    EXPECT_EQ(uc->unitData.Find("10")->x, int(now.x));
    EXPECT_EQ(uc->unitData.Find("10")->z, int(now.y));
    if (c.stays) {
      EXPECT_FALSE(Wall(3, 3)) << "the old cells are free";
    }
    EXPECT_FALSE(app->replaceMode);
    eng::Destroy(r->Root());
    // Only this unit's cells are cleared, because the blocking unit, the single wall and the zones
    // must last for all the cases.
    for (int x = int(now.x); x < now.x + 3; ++x)
      for (int y = int(now.y); y < now.y + 3; ++y) island->Node(x, y)->isWall = false;
    RunFrames(1);
  }
}

TEST_F(CommitTest, OffTheIslandsTheUnitFloatsAndCannotBePlaced) {
  Replace* r = PlaceUnit("100", {3, 3}, 10);
  RunFrames(1);
  Lift(r);
  Move(ScreenOf({0, -3.5f, 0}));
  RunFrames(3);
  EXPECT_FALSE(r->isOverIsland);
  EXPECT_FALSE(r->canPlace);
  // Off the island there is no cell to snap to, so the unit follows the finger's world point. The
  // confirm below must then put it back on its old cell and under its old parent.
  EXPECT_NEAR(r->Root()->position().y, -3.5f, 0.1f);
  Up(ScreenOf({0, -3.5f, 0}));
  RunFrames(1);
  r->MouseUp();
  r->DeniedConfirmReplace(false);
  EXPECT_EQ(r->positionInGrid, (eng::Vec2{3, 3}));
  EXPECT_EQ(r->Root()->parent(), island->gameObject());
}

TEST_F(CommitTest, AWindowOpeningEndsThePlacement) {
  Replace* r = PlaceUnit("100", {3, 3}, 10);
  RunFrames(1);
  Lift(r);
  Move(FingerFor({8, 3}, {3, 3}));
  RunFrames(3);
  // Makes sure that the unit has really moved first; otherwise finding it on (3, 3) at the end
  // would prove nothing. No button is pressed after this, so only the window can end the
  // placement.
  ASSERT_EQ(r->positionInGrid, (eng::Vec2{8, 3}));
  auto* wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
  wm->openWindows.emplace_back(eng::GameObject::Create("SomeWindow"));
  RunFrames(2);
  EXPECT_FALSE(r->isUp);
  EXPECT_EQ(r->positionInGrid, (eng::Vec2{3, 3}));
  EXPECT_FALSE(app->replaceMode);
}

TEST_F(CommitTest, SnappingKeepsTheFootprintInsideTheGrid) {
  struct Case {
    eng::Vec2 local;
    eng::Vec2 cell;
  };
  // On a 10-inch screen the unit stands one cell before the finger.
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {grid::CellToLocal({6, 4}), {4, 2}},
      {grid::CellToLocal({40, 2}), {20, 0}},
  };
  // Cell (6, 4) gives (4, 2), two less on both axes. For (40, 2) the column is held at 20 and the
  // row becomes 0, and the origin stays at (0, 0) instead of turning negative.
  for (const Case& c : cases)
    EXPECT_EQ(Replace::SnapToGrid(c.local, {2, 2}, 1, {-20, -20}), c.cell) << c.local.x << "," << c.local.y;
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// What a commit carries along: workers, walkers in the way, a walker's own centre, the animation.
class CommitCompanionsTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    LoadIsland();
  }
  // Lifts R, puts it on CELL and confirms.
  void Move(Replace* r, eng::Vec2 cell) {
    // A failed ASSERT leaves only this helper, and the calling test runs on. The name also hides
    // the fixture's pointer Move within this class.
    Lift(r);
    ASSERT_TRUE(r->isUp);
    DragTo(r, cell);
    r->DeniedConfirmReplace(false);
    RunFrames(1);
  }
};

TEST_F(CommitCompanionsTest, TheWorkersOfAMovedBuildingStandAtItsEnd) {
  Replace* building = PlaceUnit("100", {3, 3}, 10);
  // Set after the building is made, so that only the next units become workers. The static_cast
  // below relies on this.
  makeUnit = [](eng::GameObject* go) { return go->AddComponent<WorkerUnit>(); };
  Unit* unit = building->GetComponent<Unit>();
  for (int i = 0; i < 2; ++i) {
    Replace* worker = PlaceUnit("103", {float(15 + i), 15}, 20 + i);
    unit->attachedFurry.emplace_back(static_cast<WorkerUnit*>(worker->GetComponent<Unit>()));
  }
  RunFrames(1);
  Move(building, {10, 4});
  ASSERT_EQ(building->positionInGrid, (eng::Vec2{10, 4}));
  // The building is 3 cells long, so its end is 10 + 3 = 13, and both workers are sent to that
  // same cell.
  for (const auto& worker : unit->attachedFurry) EXPECT_EQ(worker->replace()->positionInGrid, (eng::Vec2{13, 4}));
}

TEST_F(CommitCompanionsTest, AWalkerPutDownTakesItsNewCentreAndTellsItsListeners) {
  makeUnit = [](eng::GameObject* go) {
    // The walker starts out stopped, so finding it not stopped after the move proves that the
    // commit set it going.
    go->AddComponent<Walk>()->walkStoped = true;
    return go->AddComponent<Unit>();
  };
  Replace* walker = PlaceUnit("103", {3, 3}, 10);
  RunFrames(1);
  std::vector<std::pair<eng::Vec2, Island*>> told;
  walker->SpawnChangeEvent.Add([&](Replace*, const ChangeSpawnPosArgs& a) { told.emplace_back(a.positionInGridSpawn, a.island); });
  Move(walker, {8, 5});
  const Walk* walk = walker->GetComponent<Walk>();
  EXPECT_EQ(walk->walkCenter, (eng::Vec2{8, 5}));
  EXPECT_FALSE(walk->walkStoped);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, (eng::Vec2{8, 5}));
  EXPECT_EQ(told[0].second, island);
}

TEST_F(CommitCompanionsTest, WalkersStandingWhereAUnitIsPutDownStepAside) {
  makeUnit = [](eng::GameObject* go) {
    go->AddComponent<Walk>();
    return go->AddComponent<Unit>();
  };
  Replace* walker = PlaceUnit("103", {9, 4}, 11);
  island->Node(9, 4)->isWall = false;  // a walker takes no cells, it only stands on them
  makeUnit = nullptr;
  Replace* building = PlaceUnit("100", {3, 3}, 10);
  RunFrames(1);
  // From (8, 3) the building covers columns 8 to 10 and rows 3 to 5, with the walker's cell (9, 4)
  // in the middle.
  Move(building, {8, 3});
  const Walk* walk = walker->GetComponent<Walk>();
  EXPECT_TRUE(walk->walkStoped) << "it stops what it was doing";
  ASSERT_TRUE(walk->walk && walk->path && !walk->path->empty()) << "and walks off to a cell near the building";
  // The goal is copied now, before the walk runs, so the later checks do not depend on what is
  // left of the path by then.
  const GridCell to = walk->path->back();
  EXPECT_FALSE(Wall(to.x, to.y));
  RunSeconds(10);
  EXPECT_EQ(walker->positionInGrid, (eng::Vec2{float(to.x), float(to.y)}));
  for (const auto& h : island->Node(9, 4)->obj) EXPECT_NE(h.get(), walker->Root()) << "off the building's cells";
  const auto& there = island->Node(to.x, to.y)->obj;
  // The walker must be listed on its new cell exactly once: 0 would mean that it was not entered,
  // 2 that it was entered twice.
  EXPECT_EQ(std::count(there.begin(), there.end(), eng::Handle<eng::GameObject>(walker->Root())), 1);
  EXPECT_TRUE(walk->walkStoped) << "and stays parked there";
}

TEST_F(CommitCompanionsTest, AUnitsParticlesFollowItsSpritesWhileItIsDraggedAndPutDown) {
  Replace* r = PlaceUnit("103", {3, 3}, 10);
  auto* effect = eng::GameObject::Create("Smoke", r->gameObject());
  auto* emitter = effect->AddComponent<eng::ParticleEmitter>();
  auto* sorter = effect->AddComponent<ParticleSortOrder>();
  sorter->addToOrder = 2;
  RunFrames(1);
  Lift(r);
  DragTo(r, {8, 6});
  const auto* sprite = r->GetComponent<SpriteRenderer>();
  EXPECT_EQ(emitter->sortingOrder, sprite->order + 2) << "re-sorted with the sprites while dragged";
  EXPECT_EQ(emitter->sortingLayer, sprite->sortingLayerName);
  // The order number may come out the same after the commit, so the count of sorts is what shows
  // that a new one took place.
  const int sorts = sorter->sorts;
  r->DeniedConfirmReplace(false);
  EXPECT_GT(sorter->sorts, sorts) << "and once more when put down";
  EXPECT_EQ(emitter->sortingOrder, sprite->order + 2);
}

TEST_F(CommitCompanionsTest, ALiftedUnitStandsStillAndAWalkerKeepsMoving) {
  for (bool walks : {false, true}) {
    SCOPED_TRACE(walks ? "a walker" : "a building");
    makeUnit = [walks](eng::GameObject* go) {
      go->AddComponent<eng::Animator>();
      if (walks) go->AddComponent<Walk>();
      return go->AddComponent<Unit>();
    };
    Replace* r = PlaceUnit("103", {3, 3}, 10);
    RunFrames(1);
    const eng::Animator* animator = r->GetComponent<eng::Animator>();
    Lift(r);
    ASSERT_TRUE(r->isUp);
    // Playback mode holds the animation of a lifted building still, while a walker is left out of
    // it. Both must be out of it after the commit.
    EXPECT_EQ(animator->inPlayback, !walks);
    DragTo(r, {6, 6});
    r->DeniedConfirmReplace(false);
    EXPECT_FALSE(animator->inPlayback) << "it moves again once put down";
    eng::Destroy(r->Root());
    for (auto& n : island->nodes) n = {};
    RunFrames(1);
  }
}

}  // namespace
}  // namespace sky::test
