// Walking on the island grid: the stroll's square and its candidates, the walk along the path grid
// (timing, facing, face or back, the cells' unit lists), the parking, and the free cell search.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/anim/animator.h"
#include "input/replace.h"
#include "units/unit.h"
#include "walk_fixture.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {

// The targets of N strolls chosen from where the walker stands (it does not move in between).
std::set<std::pair<int, int>> Targets(Walk* walk, int n = 400) {
  // Each StartWalk picks a target and the last cell of its path is that target; strolls without a
  // path add nothing. No frame runs in between, so every draw starts from the same cell. The set
  // drops repeats, and 400 draws are many against the 49 cells of a square of radius 3, which lets
  // the tests expect the outermost cells to turn up.
  std::set<std::pair<int, int>> out;
  for (int i = 0; i < n; ++i) {
    walk->StartWalk();
    if (walk->path && !walk->path->empty()) out.insert({walk->path->back().x, walk->path->back().y});
    walk->walk = false;
  }
  return out;
}

// The bounds are inclusive: the lowest and highest x and y expected among the targets.
struct SquareCase {
  const char* what;
  eng::Vec2 centre;
  int radius;
  int loX, hiX, loY, hiY;
};

// A low bound of 0 or less becomes 2, while 1 stays 1: centre 3 with radius 3 gives 0 and so
// starts at 2, centre 4 gives 1 and starts there. The high bound is cut to 19, the last cell: 18 +
// 3 = 21 ends at 19.
TEST_F(WalkTest, TheStrollSquareRunsFromTwoAtTheLowEdgeAndStopsAtTheFarOne) {
  const SquareCase cases[] = {
      {"centre minus radius at -1", {2, 10}, 3, 2, 5, 7, 13},
      {"centre minus radius at 0", {3, 10}, 3, 2, 6, 7, 13},
      {"centre minus radius at 1", {4, 10}, 3, 1, 7, 7, 13},
      {"centre minus radius at 2", {5, 10}, 3, 2, 8, 7, 13},
      {"in y as in x", {10, 3}, 3, 7, 13, 2, 6},
      {"past the far edge", {18, 17}, 3, 15, 19, 14, 19},
      {"the far edge exactly", {16, 10}, 3, 13, 19, 7, 13},
  };
  for (const SquareCase& c : cases) {
    SCOPED_TRACE(c.what);
    Walk* walk = Walker(c.centre);
    walk->radius = c.radius;
    walk->walkCenter = c.centre;
    const auto targets = Targets(walk);
    ASSERT_FALSE(targets.empty());
    // Starting values outside the cells 0 to 19, so the first target replaces all four.
    int loX = 99, hiX = -1, loY = 99, hiY = -1;
    for (auto [x, y] : targets) {
      loX = std::min(loX, x), hiX = std::max(hiX, x), loY = std::min(loY, y), hiY = std::max(hiY, y);
    }
    EXPECT_EQ(loX, c.loX);
    EXPECT_EQ(hiX, c.hiX);
    EXPECT_EQ(loY, c.loY);
    EXPECT_EQ(hiY, c.hiY);
    eng::Destroy(ReplaceOf(walk)->Root());
    RunFrames(1);
  }
}

// With radius 2 the square runs from 8 to 12 both ways, and all five refused cells lie inside it:
// the walker's own, two walls and two of zone 0.
TEST_F(WalkTest, AStrollNeverTargetsItsOwnCellAWallZoneZeroOrACellOutside) {
  SetWall(9, 10);
  SetWall(11, 11);
  SetZone(10, 9, 0);
  SetZone(12, 12, 0);
  Walk* walk = Walker({10, 10});
  walk->radius = 2;
  walk->walkCenter = {10, 10};
  const auto targets = Targets(walk);
  for (auto cell : {std::pair{10, 10}, {9, 10}, {11, 11}, {10, 9}, {12, 12}})
    EXPECT_EQ(targets.count(cell), 0u) << cell.first << "," << cell.second;
  EXPECT_EQ(targets.size(), 25u - 5u) << "every other cell of the square is chosen";
  // Nothing beyond the grid, from a corner.
  Walk* corner = Walker({19, 19});
  // From the last cell any radius of 1 or more reaches past the grid, so this shows that the
  // candidates are cut at its edge.
  corner->walkCenter = {19, 19};
  for (auto [x, y] : Targets(corner)) EXPECT_TRUE(island->IsCorrectPosition(x, y)) << x << "," << y;
}

TEST_F(WalkTest, WithNoCellInReachTheWalkerParksUntilReleased) {
  Walk* walk = Walker({10, 10});
  walk->radius = 1;
  walk->walkCenter = {10, 10};
  // Of the eight neighbours the three at x = 9 get zone 0 and the other five become walls, so both
  // reasons for refusing a cell are at work.
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y)
      if (x != 10 || y != 10) (x == 9 ? SetZone(x, y, 0) : SetWall(x, y));
  walk->StartWalk();
  EXPECT_FALSE(walk->walk);
  EXPECT_TRUE(walk->walkStoped);
  EXPECT_TRUE(walk->GetComponent<eng::Animator>()->GetTrigger("StopWalk"));
  // A kind's stroll routine leaves a parked walker where it stands.
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y) SetWall(x, y, false), SetZone(x, y, 1);
  // The cells are open again, so only the parking can hold the walker. 31 s is longer than two
  // waits of 15 s, which means the routine comes round at least twice.
  walk->StartCoroutine(StrollEvery10To15Seconds(walk), "StartWalk");
  RunSeconds(31);
  EXPECT_EQ(ReplaceOf(walk)->positionInGrid, (eng::Vec2{10, 10}));
  walk->walkStoped = false;  // released
  // The next stroll comes within 15 s; a later one may lead back to the middle, so any cell off it counts.
  bool strolled = false;
  // 200 polls of 0.1 s make 20 s, which leaves time after the longest wait for the walker to reach
  // another cell.
  for (int tenth = 0; tenth < 200 && !strolled; ++tenth) {
    RunSeconds(0.1);
    strolled = ReplaceOf(walk)->positionInGrid != eng::Vec2{10, 10};
  }
  EXPECT_TRUE(strolled) << "it strolls again";
}

TEST_F(WalkTest, ATargetBehindWallsLeavesTheWalkerIdleWhereItStands) {
  // A ring of walls around (10, 10) with free cells beyond it inside the square.
  for (int x = 9; x <= 11; ++x)
    for (int y = 9; y <= 11; ++y)
      if (x != 10 || y != 10) SetWall(x, y);
  Walk* walk = Walker({10, 10});
  walk->radius = 3;
  walk->walkCenter = {10, 10};
  const eng::Vec3 at = ReplaceOf(walk)->Root()->localPosition();
  walk->StartWalk();
  // The square from 7 to 13 still has free cells beyond the ring, so a target is chosen and only
  // the path fails. That differs from having no candidate at all, which parks the walker.
  EXPECT_FALSE(walk->path.has_value()) << "no way there";
  EXPECT_FALSE(walk->walk);
  EXPECT_FALSE(walk->walkStoped) << "the next stroll tries again";
  RunSeconds(2);
  EXPECT_EQ(ReplaceOf(walk)->Root()->localPosition(), at);
}

TEST_F(WalkTest, WalkingToItsOwnCellSettlesThereWithoutMoving) {
  Walk* walk = Walker({6, 7});
  const eng::Vec3 at = ReplaceOf(walk)->Root()->localPosition();
  walk->StopWalk();  // parked: WalkTo still moves it and it stays parked
  // StopWalk has set this trigger; clearing it makes the later check prove that the arrival set it
  // again.
  walk->GetComponent<eng::Animator>()->ResetTrigger("StopWalk");
  walk->WalkTo({6, 7});
  ASSERT_TRUE(walk->path.has_value());
  // A path includes the cell it starts from, so going nowhere is one cell and ten steps are
  // eleven.
  EXPECT_EQ(walk->path->size(), 1u);
  EXPECT_TRUE(walk->walk);
  RunFrames(2);
  EXPECT_FALSE(walk->walk);
  EXPECT_TRUE(walk->walkStoped);
  EXPECT_TRUE(walk->GetComponent<eng::Animator>()->GetTrigger("StopWalk"));
  EXPECT_EQ(ReplaceOf(walk)->Root()->localPosition(), at);
  EXPECT_TRUE(Lists(6, 7, walk));
}

struct StepCase {
  int dx, dy;
  bool facingLeft;
  const char* state;
};

// The table follows two sums. The walker faces right only when dx - dy is above 0, so straight up
// (-1,-1) and straight down (1,1), both 0, face left. The back shows only when dx + dy is below 0,
// so the level steps (1,-1) and (-1,1) show the face.
TEST_F(WalkTest, EachOfTheEightStepsFacesItsWayAndShowsTheFaceOrTheBack) {
  // +x goes right and down the screen, +y left and down.
  const StepCase cases[] = {
      {1, 0, false, "WalkFace"},  {-1, 0, true, "WalkBack"}, {0, 1, true, "WalkFace"},
      {0, -1, false, "WalkBack"}, {1, 1, true, "WalkFace"},  {-1, -1, true, "WalkBack"},
      {1, -1, false, "WalkFace"}, {-1, 1, true, "WalkFace"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.dx << "," << c.dy);
    Walk* walk = Walker({10, 10});
    walk->WalkTo({float(10 + c.dx), float(10 + c.dy)});
    RunFrames(1);  // settles on its own cell and sets out
    EXPECT_EQ(walk->facingLeft, c.facingLeft);
    EXPECT_EQ(walk->gameObject()->localScale().x > 0, c.facingLeft) << "mirrored when facing right";
    EXPECT_EQ(walk->GetComponent<eng::Animator>()->currentStateName(), c.state);
    eng::Destroy(ReplaceOf(walk)->Root());
    RunFrames(1);
  }
}

TEST_F(WalkTest, TenStepsTakeTenSecondsAtSpeedOneAndFiveAtSpeedTwo) {
  for (auto [speed, seconds] : {std::pair{1.0f, 10.0}, {2.0f, 5.0}}) {
    SCOPED_TRACE(speed);
    Walk* walk = Walker({2, 10});
    walk->walkSpeed = speed;
    walk->WalkTo({12, 10});
    ASSERT_EQ(walk->path->size(), 11u);
    // About: each cell reached may take one frame (0.02 s) more.
    EXPECT_NEAR(WalkToTheEnd(walk), seconds + 0.1, 0.15);
    EXPECT_EQ(ReplaceOf(walk)->positionInGrid, (eng::Vec2{12, 10}));
    const eng::Vec2 end = Island::ConvertToWorldDimention({12, 10});
    EXPECT_NEAR(ReplaceOf(walk)->Root()->localPosition().x, end.x, 1e-4);
    EXPECT_NEAR(ReplaceOf(walk)->Root()->localPosition().y, end.y, 1e-4);
    eng::Destroy(ReplaceOf(walk)->Root());
    RunFrames(1);
  }
}

TEST_F(WalkTest, AfterAWalkOnlyTheFinalCellListsTheWalkerAndItsOrderIsThatCellsDepth) {
  Walk* walk = Walker({3, 3});
  walk->WalkTo({8, 6});
  WalkToTheEnd(walk);
  // Walker itself listed the root at (3, 3), so the scan also shows that the start and the cells
  // passed on the way have dropped it.
  for (int x = 0; x < island->cells; ++x)
    for (int y = 0; y < island->rows; ++y) EXPECT_EQ(Lists(x, y, walk), x == 8 && y == 6) << x << "," << y;
  EXPECT_EQ(walk->GetComponent<SpriteRenderer>()->order, ReplaceOf(walk)->calcDepth());
}

TEST_F(WalkTest, ThePathGridFollowsTheWallsOfPlacedAndRemovedUnits) {
  Walk* walk = Walker({2, 10});
  walk->WalkTo({12, 10});
  ASSERT_EQ(walk->path->size(), 11u) << "straight across an empty island";
  // A building put down across the way: the next search goes round it.
  Unit building;
  building.type = "Building";
  // Covers x = 7 and y from 8 to 12, across the straight way along y = 10. The test doesn't call
  // PathGridChanged here: Take and Free have to bring the change to the path search themselves.
  island->Take({7, 8}, {1, 5}, &building);
  walk->WalkTo({12, 10});
  ASSERT_TRUE(walk->path.has_value());
  // The cells are checked and not the length, because diagonal steps can hide a detour: three rows
  // up before x = 7 and three back before x = 12 is still ten steps.
  for (const GridCell& c : *walk->path) EXPECT_FALSE(c.x == 7 && c.y >= 8 && c.y <= 12) << c.x << "," << c.y;
  island->Free({7, 8}, {1, 5}, &building);
  walk->WalkTo({12, 10});
  EXPECT_EQ(walk->path->size(), 11u) << "and straight again once it is gone";
}

TEST_F(WalkTest, TheWalkLogsWhatItLacks) {
  // No island under it: the stroll's failure is caught and the walker parks.
  Walk* lost = Walker({4, 4});
  ReplaceOf(lost)->unitIsland = nullptr;
  lost->StartWalk();
  EXPECT_TRUE(lost->walkStoped);
  // Without a placement the cells' lists and the walk to a cell are refused.
  auto* bare = eng::GameObject::Create("Bare", island->gameObject())->AddComponent<Walk>();
  RunFrames(1);
  bare->clearNode();
  bare->SetObjectToGrid({3, 3}, false);
  bare->WaltToAndStay({3, 3});
  int caught = 0, noReplace = 0, missing = 0;
  // Each comparison adds 0 or 1, so a line counts once for each text it holds. The three calls on
  // the bare walker should leave two lines of one kind and one of the other.
  for (const std::string& line : LoggedLines()) {
    caught += line.find("(catch)Walk: ") != std::string::npos;
    noReplace += line.find("ERROR_WITH_REPLACE:NULL_REFERENCE") != std::string::npos;
    missing += line.find("Replace is missing") != std::string::npos;
  }
  EXPECT_EQ(caught, 1);
  EXPECT_EQ(noReplace, 2);
  EXPECT_EQ(missing, 1);
  // The other walker stands at (4, 4), so an entry here could only come from the refused
  // SetObjectToGrid.
  EXPECT_TRUE(island->Node(3, 3)->obj.empty());
}

// With up set the search goes towards lower coordinates, otherwise towards higher ones. A found of
// (0, 0) also stands for no free cell.
struct EmptySpaceCase {
  const char* what;
  bool up;
  eng::Vec2 target;
  int radius;
  std::vector<std::pair<int, int>> walls;
  eng::Vec2 found;
};

// The radius is inclusive. Going down from (5, 5) with radius 3 tries y = 5 to 8 at x = 5, all
// walls in the second case, then starts again at y = 5 with x = 6 and finds (6, 5). At a corner
// with nothing further in the search direction the answer is (0, 0), even where that cell is
// itself a wall. A target off the grid is first moved to the nearest edge, (25, -3) to (19, 0).
TEST_F(WalkTest, AFreeCellIsFoundInsideTheGridUpOrDownOrNone) {
  const EmptySpaceCase cases[] = {
      {"the target itself when free", false, {5, 5}, 3, {}, {5, 5}},
      {"down: along y first, then x", false, {5, 5}, 3, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}, {6, 5}},
      {"up: along y down first", true, {5, 5}, 3, {{5, 5}}, {5, 4}},
      {"up at the low corner", true, {0, 0}, 3, {{0, 0}}, {0, 0}},
      {"down at the far corner", false, {19, 19}, 3, {{19, 19}}, {0, 0}},
      {"up from the far corner", true, {19, 19}, 2, {{19, 19}, {19, 18}}, {19, 17}},
      {"down from the low corner", false, {0, 0}, 2, {{0, 0}, {0, 1}, {0, 2}}, {1, 0}},
      {"a target outside is held inside", true, {25, -3}, 2, {}, {19, 0}},
  };
  for (const EmptySpaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [x, y] : c.walls) SetWall(x, y);
    Walk* walk = Walker({10, 10});
    EXPECT_EQ(walk->FindEmptySpace(c.up, c.target, c.radius), c.found);
    // The walls are taken away again so that the next case starts from an open island.
    for (auto [x, y] : c.walls) SetWall(x, y, false);
    eng::Destroy(ReplaceOf(walk)->Root());
    RunFrames(1);
  }
  Walk* walk = Walker({10, 10});
  for (auto& n : island->nodes) n.isWall = true;
  island->PathGridChanged();
  EXPECT_EQ(walk->FindEmptySpace(false, {4, 4}, 5), (eng::Vec2{0, 0})) << "every cell a wall";
}

}  // namespace
}  // namespace sky::test
