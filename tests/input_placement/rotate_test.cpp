// Facing and footprint, and the shared depth, position and offset rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "placement_fixture.h"
#include "save/user_controller.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Only tests that place units or need the loaded configuration use this scene; the PlacementRules
// tests call static functions and plain values without it.
class RotateTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    LoadIsland();
  }
};

TEST_F(RotateTest, RotationSwapsNonSquareFootprints) {
  struct Case {
    const char* sid;
    eng::Vec2 turned;
    std::size_t tiles;
  };
  // Square "102" is the control: its footprint stays 2 x 2 while the facing still flips. Turning
  // never changes the number of tiles, 3 for 3 x 1 and 6 for 2 x 3.
  const Case cases[] = {{"101", {1, 3}, 3}, {"104", {3, 2}, 6}, {"102", {2, 2}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    Replace* r = PlaceUnit(c.sid, {6, 6}, 10, "Decor");
    const eng::Vec2 len = r->Footprint();
    RunFrames(1);
    Lift(r);
    r->RotateUnit();
    EXPECT_EQ(r->Footprint(), c.turned);
    EXPECT_EQ(r->rotation(), -1);
    EXPECT_LT(r->gameObject()->localScale().x, 0) << "mirrored";
    // Empty handles in the grid are left out; only tiles that exist count.
    EXPECT_EQ(std::count_if(r->grid.begin(), r->grid.end(), [](auto& t) { return bool(t); }), long(c.tiles));
    r->RotateUnit();
    EXPECT_EQ(r->Footprint(), len);
    EXPECT_EQ(r->rotation(), 1);
    EXPECT_GT(r->gameObject()->localScale().x, 0);
    r->DeniedConfirmReplace(true);
    eng::Destroy(r->Root());
    // Putting the unit down takes its cells again, and destroying it is not relied on to free
    // them. Clearing every node lets the next case use the same cell and id.
    for (auto& n : island->nodes) n = {};
    RunFrames(1);
  }
}

TEST_F(RotateTest, CancellingARotatedMoveRestoresFacingFootprintAndCells) {
  Replace* r = PlaceUnit("101", {6, 6}, 10, "Decor");  // 3 x 1: cells 6..8 x 6
  // Its material bubble, which must read the right way round again after the cancel.
  auto* sample = eng::GameObject::Create("Sample", r->gameObject())->AddComponent<MaterialSample>();
  // An uneven scale, so that the (1, 1, 1) expected at the end can only come from a reset.
  sample->gameObject()->setLocalScale({0.5f, 2, 1});
  uc->ReplaceUnit(r->gameObject());
  RunFrames(1);
  Lift(r);
  DragTo(r, {10, 3});
  r->RotateUnit();
  // The facing is stored at once; the unconfirmed cell is not.
  EXPECT_EQ(uc->unitData.Find("10")->rotation, -1);
  EXPECT_EQ(uc->unitData.Find("10")->x, 6);
  EXPECT_EQ(uc->unitData.Find("10")->z, 6);
  r->DeniedConfirmReplace(true);
  EXPECT_EQ(r->rotation(), 1);
  EXPECT_EQ(r->Footprint(), (eng::Vec2{3, 1}));
  EXPECT_GT(r->gameObject()->localScale().x, 0);
  EXPECT_EQ(r->positionInGrid, (eng::Vec2{6, 6}));
  EXPECT_TRUE(Wall(8, 6));
  // Tells the two footprints apart: 3 x 1 at (6, 6) reaches (8, 6), while the turned 1 x 3 would
  // take (6, 7).
  EXPECT_FALSE(Wall(6, 7));
  EXPECT_EQ(uc->unitData.Find("10")->rotation, 1);
  // The unit was mirrored back from -1: its bubble's own scale turns with it.
  EXPECT_EQ(sample->gameObject()->localScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(RotateTest, AnItemWithoutAreaIsOneCell) {
  Replace* r = PlaceUnit("103", {6, 6}, 10, "Decor");
  EXPECT_EQ(r->Footprint(), (eng::Vec2{1, 1}));
}

TEST(PlacementRules, DepthOfFootprints) {
  struct Case {
    eng::Vec2 at, len;
    int depth;
  };
  // All three depths equal 20 * (x + y + len.x): 20 * (3 + 4 + 2) = 180. The second case shows
  // that a len.y of 3 adds nothing, as 20 * (0 + 0 + 1) = 20.
  const Case cases[] = {{{3, 4}, {2, 1}, 180}, {{0, 0}, {1, 3}, 20}, {{10, 2}, {3, 3}, 300}};
  for (const Case& c : cases) EXPECT_EQ(Replace::CalculateUnitDepth(c.at, c.len), c.depth);
}

TEST(PlacementRules, GridPositionsAndCellPairs) {
  const eng::Vec2 p = Replace::ConvertToWorldDimention({4, 2});
  EXPECT_NEAR(p.x, 0.44175f, 1e-5f);
  EXPECT_NEAR(p.y, -0.72675f, 1e-5f);
  const Vector2Int pair(3, -2);
  EXPECT_EQ(pair.ToString(), "(3;-2)");
  EXPECT_EQ(pair.GetHashCode(), 1);
  // A separate object with the same values, so Equals has to compare contents and not addresses.
  const Vector2Int same(3, -2);
  EXPECT_TRUE(pair.Equals(&same));
  EXPECT_FALSE(pair.Equals(nullptr));
}

TEST_F(RotateTest, ShopOffsetByScreenSize) {
  Replace* r = PlaceUnit("102", {6, 6}, 10, "Decor");
  // The full offset at OFFSET_XO inches, half of it at twice that size.
  const float inches = App::screenInchFloat();
  struct Case {
    float fullAt;
    float coeff;
    int minOffset;
  };
  const Case cases[] = {{inches, 20, 4}, {inches / 2, 10, 2}};
  for (const Case& c : cases) {
    // The screen size stays as it is, so the reference size is moved instead: halving it makes the
    // screen twice the reference.
    r->OFFSET_XO = c.fullAt;
    // This call also updates the shared OFFSET_COEFF and MIN_OFFSET, so it has to come before they
    // are checked.
    const int offset = r->CalculateOffset(0);
    EXPECT_NEAR(Replace::OFFSET_COEFF, c.coeff, 1e-3f);
    EXPECT_EQ(Replace::MIN_OFFSET, c.minOffset);
    // sqrt(8) is the diagonal of the 2 x 2 footprint. Times 20 it is 56.57, rounded up to 57;
    // times 10 it is 28.28, rounded up to 29.
    EXPECT_EQ(offset, int(std::ceil(std::sqrt(8.f) * c.coeff)));
  }
}

TEST_F(RotateTest, DecorationsByTheConfiguration) {
  EXPECT_TRUE(Replace::isDecor(101));
  EXPECT_FALSE(Replace::isDecor(100));
  // 999 is not in the configuration, and an unknown id counts as no decoration.
  EXPECT_FALSE(Replace::isDecor(999));
}

}  // namespace
}  // namespace sky::test
