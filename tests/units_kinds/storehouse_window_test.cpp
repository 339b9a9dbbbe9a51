// The energy store's window: opened by the store's window call, it shows the store's level and
// fill, hides the upgrade button at the highest level, and its upgrade button opens the
// construction window for the next level.
#include <gtest/gtest.h>

#include "core/app.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "kinds_fixture.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "units/storehouse.h"
#include "units/storehouse_window.h"

namespace sky::test {
namespace {

UnitData StorehouseRecord(int id, int level) { return UnitData("161", id, 2, 3, 1, level, 0, 0, {"0"}, 0, "Island1"); }

class StorehouseWindowTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    LoadIsland();
    wm_ = AddWindows();
  }
  WindowManager* wm_ = nullptr;
};

TEST_F(StorehouseWindowTest, ShowsTheFillAndOffersTheNextLevel) {
  Stock::instance()->fantasyForStorehouse = 12;
  Storehouse* s = Restore<Storehouse>(StorehouseRecord(3, 1));
  Pick(s);
  s->helpFromQuest = true;
  s->OpenWindow();
  auto* w = wm_->GetTyped<StorehouseWindow>("StorehouseWindow");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  EXPECT_FALSE(s->helpFromQuest);
  EXPECT_EQ(w->productUnitName->text(), "Energy store");
  EXPECT_EQ(w->progressLabel->text(), "12/30");
  EXPECT_FLOAT_EQ(w->progressBar->fillAmount(), 0.4f);
  EXPECT_TRUE(w->buttonUpgrade->activeSelf());
  EXPECT_TRUE(w->upgradeButtonParticles->activeSelf());  // asked for by the quest help
  EXPECT_EQ(s->GetWindow(), w);
  w->UpgradeClick();
  EXPECT_FALSE(w->upgradeButtonParticles->activeSelf());
  EXPECT_TRUE(wm_->GetWindow("ConstructWindow")->isShown());
  wm_->CloseAllWindows();
  EXPECT_TRUE(wm_->openWindows.empty());
}

TEST_F(StorehouseWindowTest, TheHighestLevelHasNoUpgradeAndAnEmptyStoreAnEmptyBar) {
  Stock::instance()->fantasyForStorehouse = 0;
  Storehouse* s = Restore<Storehouse>(StorehouseRecord(3, 2));
  Pick(s);
  s->OpenWindow();
  auto* w = wm_->GetTyped<StorehouseWindow>("StorehouseWindow");
  ASSERT_TRUE(w->isShown());
  EXPECT_FALSE(w->buttonUpgrade->activeSelf());
  EXPECT_FALSE(w->upgradeButtonParticles->activeSelf());
  EXPECT_EQ(w->progressLabel->text(), "0/60");
  w->CancelClick();
  EXPECT_TRUE(wm_->openWindows.empty());
  // A store not yet built opens the construction window instead.
  Storehouse* fresh = Restore<Storehouse>(StorehouseRecord(4, 0));
  Pick(fresh);
  fresh->OpenWindow();
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(wm_->GetWindow("ConstructWindow")->isShown());
}

}  // namespace
}  // namespace sky::test
