// The planting window: its seeds by group and level, the tip, a double tap that plants and a drag
// that turns into the seed hand.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "farm_fixture.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/hand.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class PlantingWindowTest : public FarmTest {
 protected:
  ProductFieldWindow* Open(FieldTile* field) {
    App::instance()->pickedUnit = field->gameObject();
    field->OpenWindow();
    RunFrames(1);
    return dynamic_cast<ProductFieldWindow*>(wm_->GetWindow("ProductFieldWindow"));
  }
  PlantItem* ItemOf(ProductFieldWindow* w, const std::string& seed) {
    for (auto& h : w->prodItems)
      if (h && h->fId == seed) return h.get();
    return nullptr;
  }
};

TEST_F(PlantingWindowTest, ListsTheVisibleSeedsOfEveryGroupLockedBelowTheirLevel) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->gameObject()->activeSelf());
  EXPECT_EQ(w->buildingTitle->text(), "Field");
  ASSERT_EQ(w->prodItems.size(), 3u);
  const std::pair<const char*, bool> expected[] = {{"100", false}, {"101", false}, {"102", true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(w->prodItems[i]->fId, expected[i].first);
    EXPECT_EQ(w->prodItems[i]->isLock, expected[i].second);
  }
  EXPECT_EQ(ItemOf(w, "102")->unlockLevel, 5);
  EXPECT_EQ(wm_->openWindows.size(), 1u);
  w->CloseWindow();
  EXPECT_TRUE(wm_->openWindows.empty());
  EXPECT_TRUE(w->prodItems.empty()) << "the seeds go with the window";
}

TEST_F(PlantingWindowTest, TheTipShowsTheTimeAndEachPriceItemRedWhenShort) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  SetStock(3, 20);
  SetStock(2, 0);
  w->ShowTip("100", ItemOf(w, "100"), 0);
  EXPECT_EQ(w->recipeTipTitle->text(), "Wheat");
  const std::string price = w->recipeTipPrice->text();
  EXPECT_NE(price.find("[5F3704FF]10"), std::string::npos) << price;
  EXPECT_NE(price.find("[BB1300FF]1"), std::string::npos) << price;
  w->ShowTip("102", ItemOf(w, "102"), 5);
  EXPECT_EQ(w->recipeTipPrice->text(), "");
  EXPECT_NE(w->recipeTipNotification->text(), "");
}

TEST_F(PlantingWindowTest, ADoubleTapPlantsThePickedFieldAndClosesTheWindow) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  SetStock(3, 10);
  SetStock(2, 1);
  ItemOf(w, "102")->OnDoubleClick();
  EXPECT_TRUE(field->empty()) << "a locked seed is never planted";
  ItemOf(w, "100")->OnDoubleClick();
  EXPECT_TRUE(field->growing());
  EXPECT_EQ(Held(3), 0);
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(PlantingWindowTest, DraggingASeedClosesTheWindowAndPutsTheSeedHandOnTheField) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  SetStock(3, 30);
  SetStock(2, 3);
  ItemOf(w, "100")->StartDragging();
  EXPECT_FALSE(w->gameObject()->activeSelf());
  Hand* hand = Hand::instance();
  EXPECT_EQ(hand->calledUnit.get(), field->gameObject());
  EXPECT_EQ(hand->fId, "100");
  EXPECT_TRUE(hand->isMoving) << "the seed hand follows the finger at once";
  EXPECT_TRUE(field->empty()) << "the field is sown when the hand passes it";
}

}  // namespace
}  // namespace sky::test
