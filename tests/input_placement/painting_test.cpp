// Painting shop tiles: an L of copies from the tile to the finger, paid together or removed together.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/app.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "placement_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

// SetUp leaves a painting in progress: a tile priced at 5 coins rests on (8, 8), already pressed,
// with 100 coins in stock. Tests then call PaintTo directly instead of moving a finger, so cells
// can be given exactly.
class PaintingTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    LoadIsland();
    stock->SetStockValue(Stock::COINS, 100);
    tile = ShopUnit("103", {8, 8}, Stock::COINS, 5, "Decor", true);
    RunFrames(1);
    tile->MouseDown();  // a press on a placeable shop tile starts the painting
    panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
  }
  // Lists the cells in the order of replaceUnits, so comparing the result with a list checks the
  // painting order as well as the cells. The painted tile itself is not among them.
  std::vector<eng::Vec2> Copies() const {
    std::vector<eng::Vec2> cells;
    // Handles can be empty once their unit is gone, so they are skipped before being read.
    for (auto& h : panel->replaceUnits)
      if (h) cells.push_back(h->positionInGrid);
    return cells;
  }
  // When no text is found under costText this returns "(hidden)", so a missing label fails as a
  // readable mismatch and not as a null access.
  std::string CostLabel() const {
    const auto* label = panel->costText->GetComponentInChildren<TextMesh>();
    return label ? label->text : "(hidden)";
  }
  Replace* tile = nullptr;
  ConfirmReplacePanel* panel = nullptr;
};

TEST_F(PaintingTest, StrokesInEachDirectionWithCosts) {
  struct Case {
    const char* name;
    std::vector<eng::Vec2> stroke;  // cells the finger passes
    std::vector<eng::Vec2> copies;
  };
  // The tile's own cell never appears among the copies: a stroke from (8, 8) to (11, 8) gives
  // three copies, on 9, 10 and 11. An L keeps the order in which the finger went, so its corner
  // lies where the first leg ended.
  const Case cases[] = {
      {"inside the footprint nothing is painted", {{8, 8}}, {}},
      {"along +x", {{11, 8}}, {{9, 8}, {10, 8}, {11, 8}}},
      {"along -y", {{8, 6}}, {{8, 7}, {8, 6}}},
      {"x first, then y: an L turning in the far column", {{10, 8}, {10, 10}},
       {{9, 8}, {10, 8}, {10, 9}, {10, 10}}},
      {"y first, then -x: an L turning in the far row", {{8, 9}, {6, 9}}, {{8, 9}, {7, 9}, {6, 9}}},
      {"back to the start removes every copy", {{11, 8}, {8, 8}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (eng::Vec2 cell : c.stroke) panel->PaintTo(cell);
    RunFrames(1);
    EXPECT_EQ(Copies(), c.copies);
    // The tile is paid for too, hence the 1 +. Three copies cost 5 * 4 = 20, and a stroke without
    // copies still shows 5.
    EXPECT_EQ(CostLabel(), std::to_string(5 * (1 + int(c.copies.size()))));
    // A false state is the payable one here; the test with 19 coins expects true.
    EXPECT_FALSE(panel->confirm->state);
    // The next stroke starts from the tile afresh.
    panel->StopDuplicate();
    // Going back to the tile's cell removes the copies, as the last case checks, so no case
    // inherits those of the one before.
    panel->PaintTo({8, 8});
    // No stroke in the table passes (-1, -1), so the remembered cell matches none of the next
    // stroke's cells.
    panel->prevGridPosition = {-1, -1};
    RunFrames(1);
  }
}

TEST_F(PaintingTest, TheCostLabelLiesOnItsIconWithItsOutlineBelow) {
  panel->PaintTo({10, 8});
  const auto* icon = panel->costSprite->GetComponent<SpriteRenderer>();
  const auto texts = panel->costText->GetComponentsInChildren<TextMesh>(false);
  // An assertion and not an expectation, because both entries are indexed below.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->sortingOrder, icon->order) << "the main text";
  EXPECT_EQ(texts[1]->sortingOrder, icon->order - 5) << "its outline";
  for (const TextMesh* t : texts) EXPECT_EQ(t->sortingLayerName, icon->sortingLayerName);
}

// Three copies and the tile make four units: 4 * 5 = 20 coins leave 80 of the 100, and each unit
// gets its own record and count.
TEST_F(PaintingTest, ConfirmPaysAndPlacesEveryCopy) {
  panel->PaintTo({11, 8});
  panel->StopDuplicate();
  panel->confirm->MouseUp();
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 80);
  EXPECT_EQ(uc->unitsCount["103"], 4);
  EXPECT_EQ(uc->unitData.Count(), 4u);
  EXPECT_TRUE(panel->replaceUnits.empty());
  EXPECT_FALSE(app->replaceMode);
}

TEST_F(PaintingTest, ATotalThatCannotBePaidLeavesConfirmInert) {
  // One coin short of the 20 that the tile and its three copies cost.
  stock->SetStockValue(Stock::COINS, 19);
  panel->PaintTo({11, 8});
  EXPECT_EQ(CostLabel(), "20");
  EXPECT_TRUE(panel->confirm->state);
  panel->confirm->MouseUp();
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 19);
  // The refused press also leaves the painted set in place; it is neither paid nor dropped.
  EXPECT_EQ(Copies().size(), 3u);
}

// Unpaid copies were never added to the owned count, so removing them must not lower it. The
// second PaintTo makes this stricter, since copies are dropped during the stroke as well as by the
// cancel.
TEST_F(PaintingTest, CancelRemovesThemAllWithoutTouchingOwnedCounts) {
  uc->unitsCount["103"] = 2;  // tiles the player already owns
  panel->PaintTo({11, 8});
  panel->PaintTo({12, 8});  // a resample removes the earlier copies
  panel->StopDuplicate();
  panel->cancel->MouseUp();
  RunFrames(1);
  EXPECT_EQ(uc->unitsCount["103"], 2);
  EXPECT_TRUE(uc->currentUnitChanges.empty());
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 100);
  EXPECT_FALSE(eng::FindObject("Island1/103(Clone)"));
}

TEST_F(PaintingTest, ANewPlacementStartsWithoutTheLastPaintingsCost) {
  panel->PaintTo({11, 8});
  panel->StopDuplicate();
  panel->confirm->MouseUp();
  RunFrames(1);
  EXPECT_EQ(panel->GetTotalCost(), 20) << "the running cost outlives its stroke";
  // This unit comes without a price, so any cost reported after its lift would be left over from
  // the painting.
  Replace* other = PlaceUnit("102", {2, 2}, 40, "Decor");
  RunFrames(1);
  Lift(other);
  EXPECT_EQ(panel->GetTotalCost(), 0);
  EXPECT_EQ(panel->GetCostType(), 0);
}

TEST_F(PaintingTest, AWindowAfterTheStrokeCancelsTheSet) {
  panel->PaintTo({10, 8});
  panel->StopDuplicate();
  auto* wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
  // A bare object in the list is enough to count as an open window; it needs no window component.
  wm->openWindows.emplace_back(eng::GameObject::Create("SomeWindow"));
  RunFrames(2);
  EXPECT_TRUE(panel->replaceUnits.empty());
  EXPECT_EQ(uc->unitsCount["103"], 0);
  EXPECT_FALSE(eng::FindObject("Island1/103(Clone)"));
}

TEST_F(PaintingTest, PaintedCopiesEndedAnyOtherWayThanConfirmAreNeverPaid) {
  // The three ends of a painted set other than its confirm: each drops the copies and the painted
  // tile unpaid, and the next placement's confirm charges only for its own unit.
  cam->gameObject()->AddComponent<RaycastToUnit>();
  RunFrames(1);
  // Each entry ends the set in its own way, and the loop below runs the same checks after each.
  // They share one scene, so an end must leave nothing behind that would disturb the next round.
  const std::function<void()> ends[] = {
      [&] {  // a tap on empty ground
        const eng::Vec2 empty = ScreenOf(island->gameObject()->position() + eng::Vec3{0, -4.0f, 0});
        Down(empty);
        RunFrames(1);
        Up(empty);
        RunFrames(1);
      },
      [&] {  // a window opens
        // Reuses a manager that already exists, so the scene never gets a second one from here.
        auto* wm = WindowManager::instance() ? WindowManager::instance()
                                              : eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
        wm->openWindows.emplace_back(eng::GameObject::Create("SomeWindow"));
        RunFrames(2);
        // The list is emptied again, otherwise the open window would also cancel the painting of
        // the next round.
        wm->openWindows.clear();
      },
      [&] { panel->cancel->MouseUp(); },  // the bar's cancel
  };
  const char* names[] = {"empty tap", "window", "cancel"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // The first round uses the tile from SetUp. Every end removes the painted tile along with its
    // copies, so later rounds need a new one, pressed again to start painting.
    if (i > 0) {
      tile = ShopUnit("103", {8, 8}, Stock::COINS, 5, "Decor", true);
      RunFrames(1);
      tile->MouseDown();
    }
    panel->PaintTo({11, 8});
    panel->StopDuplicate();
    ASSERT_EQ(Copies().size(), 3u);
    ends[i]();
    RunFrames(1);
    EXPECT_TRUE(panel->replaceUnits.empty());
    EXPECT_FALSE(eng::FindObject("Island1/103(Clone)"));
    EXPECT_EQ(uc->unitData.Count(), 0u);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 100);
    EXPECT_FALSE(app->replaceMode);
    EXPECT_FALSE(RaycastToUnit::blocked) << "map resources take taps again";
  }
  // A decoration bought afterwards costs its own price only.
  Replace* decor = ShopUnit("102", {2, 2}, Stock::COINS, 7);
  RunFrames(1);
  // ShopUnit has already set this, but a frame has run since; setting it again keeps the confirm
  // independent of what that frame decided about the cell.
  decor->canPlace = true;
  panel->confirm->MouseUp();
  RunFrames(1);
  // 100 - 7 = 93. A painted total of 20 still pending from an earlier round would leave less.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 93);
  EXPECT_EQ(uc->unitData.Count(), 1u);
}

}  // namespace
}  // namespace sky::test
