// The shared helpers: cells and positions, grid ordering, argument tables, punches, rectangle sides.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object.h"
#include "progression/helper.h"
#include "engine/templates.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class HelperTest : public EngineTest {};

// The expected numbers fit x = (gy - gx) * 0.220875 and y = (gx + gy) * 0.121125: cell (2, 3) lies
// at 1 * 0.220875 and 5 * 0.121125 = 0.605625. World2Grid undoes this without rounding, so half
// the offset of cell (0, 1) gives (0, 0.5).
TEST_F(HelperTest, CellsAndPositionsConvertBothWays) {
  struct Case {
    eng::Vec3 world;
    eng::Vec2 grid;
  } toGrid[] = {
      {{0.220875f, 0.121125f, 5}, {0, 1}},  // z is ignored
      {{-0.220875f, 0.121125f, 0}, {1, 0}},
      {{0, 0, 0}, {0, 0}},
      {{0.1104375f, 0.0605625f, 0}, {0, 0.5f}},  // inside a cell: not rounded
  };
  for (const Case& c : toGrid) {
    const eng::Vec2 g = Helper::World2Grid(c.world);
    EXPECT_NEAR(g.x, c.grid.x, 1e-5f) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(g.y, c.grid.y, 1e-5f) << c.world.x << "," << c.world.y;
  }
  // Grid2World takes the absolute value of each coordinate and cuts its fraction before
  // converting: (2.9, -3.2) becomes (2, 3), and (-0.7, 0.9) becomes (0, 0).
  struct Back {
    float gx, gy;
    eng::Vec3 world;
  } toWorld[] = {
      {2.9f, -3.2f, {0.220875f, 0.605625f, 0}},  // mirrored and truncated: as (2, 3)
      {2, 3, {0.220875f, 0.605625f, 0}},
      {0, 1, {0.220875f, 0.121125f, 0}},
      {-0.7f, 0.9f, {0, 0, 0}},
  };
  for (const Back& c : toWorld) {
    const eng::Vec3 w = Helper::Grid2World(c.gx, c.gy);
    EXPECT_NEAR(w.x, c.world.x, 1e-5f) << c.gx << "," << c.gy;
    EXPECT_NEAR(w.y, c.world.y, 1e-5f) << c.gx << "," << c.gy;
    EXPECT_EQ(w.z, 0);
    // The way back lands on the truncated, mirrored cell and not on the numbers passed in, so the
    // expectation repeats the fabs and the cast.
    const eng::Vec2 round = Helper::World2Grid(w);
    EXPECT_NEAR(round.x, static_cast<int>(std::fabs(c.gx)), 1e-4f);
    EXPECT_NEAR(round.y, static_cast<int>(std::fabs(c.gy)), 1e-4f);
  }
}

// Carries nothing but the SortOrder it gets from ISortable, which is the key the two grid
// comparisons read.
class SortableThing : public eng::Component, public ISortable {
  SKY_COMPONENT(SortableThing)
};

TEST_F(HelperTest, GridItemsCompareByTheirKeyAndWithoutOneAsEqual) {
  auto make = [](int key) {
    eng::GameObject* go = eng::GameObject::Create("Item");
    go->AddComponent<SortableThing>()->SortOrder = key;
    return go;
  };
  eng::GameObject* seven = make(7);
  eng::GameObject* minusOne = make(-1);
  // Has no ISortable, so it ties with both other items, just as a null object does.
  eng::GameObject* plain = eng::GameObject::Create("Plain");
  struct Case {
    eng::GameObject *a, *b;
    int ascending, descending;
  } cases[] = {
      {seven, minusOne, 1, -1},
      {minusOne, seven, -1, 1},
      {seven, make(7), 0, 0},
      {seven, plain, 0, 0},
      {plain, minusOne, 0, 0},
      {nullptr, seven, 0, 0},
  };
  // The reverse comparison flips the sign of the ascending one, and a tie stays 0 in both.
  for (const Case& c : cases) {
    EXPECT_EQ(Helper::SortUIGrid(c.a, c.b), c.ascending);
    EXPECT_EQ(Helper::SortUIGridReverse(c.a, c.b), c.descending);
  }
}

TEST_F(HelperTest, ArgumentTablesNeedAnEvenList) {
  EXPECT_FALSE(Helper::Hash({std::string("x"), 1.0, std::string("y")}));
  EXPECT_TRUE(Logged("Helper.Hash: Hash requires an even number of arguments!"));
  // Zero is an even count: the result is a table that exists but is empty, unlike the missing
  // table of the odd list.
  const auto empty = Helper::Hash({});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  const auto table = Helper::Hash({std::string("time"), 0.8, std::string("path"), eng::Vec3{1, 2, 3}});
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 2u);
  // std::get throws unless the entry holds exactly this type, so this also checks that 0.8 is kept
  // as a double.
  EXPECT_EQ(std::get<double>(table->at("time")), 0.8);
  EXPECT_EQ(std::get<eng::Vec3>(table->at("path")).y, 2);
}

TEST_F(HelperTest, RectangleSidesAreStrict) {
  // The base spans x 100 to 300 and y 100 to 200, with y growing downwards. A side counts only
  // when the target passes it: a right edge at 200 + 100 = 300 gives 0, while 250 + 100 = 350
  // gives Right.
  const eng::Rect base{100, 100, 200, 100};
  struct Case {
    eng::Rect target;
    int sides;
  } cases[] = {
      {{50, 50, 300, 200}, Helper::Top | Helper::Left | Helper::Bottom | Helper::Right},  // 15
      {{200, 120, 100, 50}, 0},                                                          // touches the right edge
      {{100, 100, 200, 100}, 0},                                                         // the base itself
      {{250, 120, 100, 50}, Helper::Right},
      {{80, 120, 50, 50}, Helper::Left},
      {{150, 90, 50, 50}, Helper::Top},
      {{150, 170, 50, 50}, Helper::Bottom},
  };
  for (const Case& c : cases) EXPECT_EQ(Helper::IsRectangleOut(base, c.target), c.sides) << c.target.x;
}

TEST_F(HelperTest, PunchesSwingAndSettleBackIn0_8Seconds) {
  eng::GameObject* parent = eng::GameObject::Create("Parent");
  // The offset and scale make the child's local x differ from its world x, so the checks below
  // hold only if the punch works in local space.
  parent->setLocalPosition({10, 0, 0});
  parent->setLocalScale({2, 2, 2});
  eng::GameObject* one = eng::GameObject::Create("One", parent);
  eng::GameObject* a = eng::GameObject::Create("A");
  eng::GameObject* b = eng::GameObject::Create("B");
  Helper::TweenPunchPosition(one, 1);
  // The null entry must be skipped without stopping the punch of the object before it.
  Helper::TweenPunchPosition(std::vector<eng::GameObject*>{a, nullptr}, -0.1f);
  Helper::TweenPunchScale({b}, 0.08f);
  // 0.2 s falls in the middle of the swing; the 0.7 s further down bring the total to 0.9 s, just
  // past the end.
  RunSeconds(0.2);
  EXPECT_NE(one->localPosition().x, 0);
  EXPECT_NE(a->localPosition().x, 0);
  EXPECT_NE(b->localScale().x, 1);
  EXPECT_EQ(b->localScale().y, 1) << "only x swings";
  RunSeconds(0.7);
  EXPECT_NEAR(one->localPosition().x, 0, 1e-4f);
  EXPECT_NEAR(a->localPosition().x, 0, 1e-4f);
  EXPECT_NEAR(b->localScale().x, 1, 1e-4f);
}

}  // namespace
}  // namespace sky::test
