// Instant producers: a recipe dragged onto the unit pays its energy and gives its goods at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "offers/purchase_window.h"
#include "production/instantaneous.h"
#include "production_fixture.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/small_tweens.h"
#include "support/ui_tap.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class InstantTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    LoadIsland();
    u_ = Place<InstantaneousUnit>(UnitData("500", 11, 0, 0, 1, 1, 0, 0, {"0"}, 0, "Island1"));
    Pick(u_);
    u_->OpenWindow();
    RunFrames(2);
    w_ = wm_->GetTyped<InstantaneousWindow>("InstantaneousWindow");
  }
  InstantaneousItem* Item(const std::string& id) {
    for (InstantaneousItem* i : w_->prodItems)
      if (i->fId == id) return i;
    return nullptr;
  }
  static Stock* stock() { return Stock::instance(); }
  InstantaneousUnit* u_ = nullptr;
  InstantaneousWindow* w_ = nullptr;
};

TEST_F(InstantTest, ShowsTheVisibleRecipesAsAPyramid) {
  ASSERT_NE(w_, nullptr);
  ASSERT_TRUE(w_->isShown());
  ASSERT_EQ(w_->prodItems.size(), 2u);  // 2003's product is hidden
  EXPECT_EQ(w_->prodItems[0]->gameObject()->localPosition().x, -100);
  EXPECT_EQ(w_->prodItems[1]->gameObject()->localPosition().y, 0);
  EXPECT_EQ(Item("2001")->countLabel->text(), "x3");
  EXPECT_EQ(Item("2002")->countLabel->text(), "");
}

// What the window shows as it opens: items that stand apart in the pyramid, no tip before a press,
// the upgrade only for a unit whose configuration lists a next level, captioned.
TEST_F(InstantTest, TheWindowShowsItsItemsApartAndOffersAnUpgradeOnlyWhereThereIsOne) {
  RunSeconds(1.5);  // the items come in
  std::vector<eng::Rect> rects;
  for (InstantaneousItem* item : w_->prodItems) rects.push_back(item->GetComponent<eng::ui::Widget>()->screenRect());
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FALSE(eng::ui::Overlaps(rects[0], rects[1])) << "the pyramid's neighbours do not overlap";
  EXPECT_EQ(w_->recipeTip->GetComponent<eng::ui::Widget>()->finalAlpha(), 0) << "the tip waits for a press";
  EXPECT_FALSE(w_->upgradeButton->activeSelf()) << "the honey press has no next level";
  EXPECT_EQ(w_->upgradeButtonLabel->text(), "flash:1393580216438");
  w_->CloseWindow();
  auto* big = Place<InstantaneousUnit>(UnitData("501", 12, 2, 2, 1, 1, 0, 0, {"0"}, 0, "Island1"));
  Pick(big);
  big->OpenWindow();
  RunFrames(2);
  EXPECT_TRUE(w_->upgradeButton->activeSelf()) << "the big press has level 2 to build";
}

// Once the tutorial is over a tap anywhere on the window's area closes it: beside the body, on the
// body between the items, or on the drop area over the unit.
TEST_F(InstantTest, ATapOnTheWindowsAreaClosesIt) {
  for (const char* where : {"", "Background", "DropArea"}) {
    SCOPED_TRACE(where);
    if (!w_->isShown()) {
      Pick(u_);
      u_->OpenWindow();
      RunFrames(2);
    }
    ASSERT_TRUE(w_->isShown());
    // The window's own area is under the screen's middle, between the drop area and the body; the
    // body is tapped near its left edge, beside the items.
    eng::GameObject* target = *where ? w_->gameObject()->Find(where) : w_->gameObject();
    ASSERT_NE(target, nullptr);
    const eng::Rect r = target->GetComponent<eng::ui::Widget>()->screenRect();
    TapScreen({std::string(where) == "Background" ? r.x + 20 : r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_FALSE(w_->isShown());
  }
}

TEST_F(InstantTest, ADropOnTheUnitPaysTheEnergyAndGivesTheGoods) {
  stock()->SetStockValue(2, 5);
  Item("2001")->OnDragDropRelease(w_->dropArea);
  EXPECT_EQ(stock()->GetMaterialCount(2), 2);
  EXPECT_EQ(stock()->GetMaterialCount(300), 3);
}

TEST_F(InstantTest, TooLittleEnergyOpensTheDialogAndTakesNothing) {
  stock()->SetStockValue(2, 2);
  const int purchases = PurchaseWindow::instance()->opened;
  Item("2001")->OnDragDropRelease(w_->dropArea);
  EXPECT_EQ(stock()->GetMaterialCount(2), 2);
  EXPECT_EQ(stock()->GetMaterialCount(300), 0);
  HoldWindow* hold = wm_->holdWindow();
  ASSERT_TRUE(hold->isShown());
  hold->CloseWindow();
  EXPECT_EQ(PurchaseWindow::instance()->opened, purchases + 1);
  EXPECT_EQ(PurchaseWindow::instance()->lastView, "Energy");
}

TEST_F(InstantTest, ADropElsewhereGivesNothing) {
  stock()->SetStockValue(2, 5);
  Item("2001")->OnDragDropRelease(nullptr);
  EXPECT_EQ(stock()->GetMaterialCount(2), 5);
}

TEST_F(InstantTest, TheTipListsWhatTheRecipeNeeds) {
  stock()->SetStockValue(2, 1);
  w_->ShowTip("2001", Item("2001")->gameObject(), 0);
  RunFrames(1);
  ASSERT_EQ(w_->recipeTipGrid->children().size(), 1u);
  auto* l = w_->recipeTipGrid->children()[0]->GetComponentInChildren<eng::ui::Label>();
  EXPECT_EQ(w_->recipeTipGrid->children()[0]->name(), "0");
  EXPECT_EQ(l->text(), "[BB1300FF]3");
}

TEST_F(InstantTest, TheCameraGoesBackToItsDepthWhenTheWindowCloses) {
  w_->CloseWindow();
  eng::GameObject* cam = eng::Camera::main()->gameObject();
  cam->setPosition({0, 1, -9});
  u_->Clicked();  // remembers the depth the shift will leave
  EXPECT_FLOAT_EQ(App::instance()->zCamPos, -9);
  Pick(u_);
  u_->OpenWindow();
  cam->setPosition({2, 3, -6});  // where the shift took it
  w_->CloseWindow();
  EXPECT_NE(cam->GetComponent<RejectTween>(), nullptr) << "a tap may stop the way back";
  RunSeconds(2.1);
  EXPECT_NEAR(cam->position().z, -9, 1e-4);
  EXPECT_NEAR(cam->position().x, 2, 1e-4);
}

TEST_F(InstantTest, ItsWindowOutlivesTheUnit) {
  // The scene can end with the window open; the unit may go first.
  ASSERT_TRUE(w_->isShown());
  stock()->SetStockValue(2, 5);
  InstantaneousItem* item = Item("2001");
  eng::Destroy(u_->gameObject());
  RunFrames(1);
  EXPECT_FALSE(w_->pickedUnit) << "the window knows the unit is gone";
  item->OnDragDropRelease(w_->dropArea);  // a drop that was on its way: nothing is made
  EXPECT_EQ(stock()->GetMaterialCount(2), 5);
  EXPECT_EQ(stock()->GetMaterialCount(300), 0);
  w_->StartJumpAndShine();
  w_->StopJumpAndShine();
  w_->Upgrade();
  w_->CloseWindow();
  EXPECT_FALSE(w_->isShown());
}

}  // namespace
}  // namespace sky::test
