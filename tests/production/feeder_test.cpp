// The feeder: its store, its slots with the animals that come, wait and leave, slots bought in
// order, its upgrade timer, and its window's fill and slot buttons.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <fstream>
#include <iterator>

#include "app/scenes.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/physics/layers.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "production/feeder.h"
#include "production/feeder_window.h"
#include "production_fixture.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Each test places a feeder of configuration 400 through the production fixture, drives it by
// direct calls, and compares its fields with the stock and the saved record. The numbers come from
// kProductionConfig: slots consume 10, 10, 30 and 30 from the store, cost 0, 0, 4 and 8 gems, and
// one hay (310) adds 20. Window tests go through OpenWindow, which uses the feeder last put in f_,
// so a feeder must be placed first. The last test builds the feeder from the shipped template
// instead, so real animations end the walks.
class FeederTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    LoadIsland();
  }
  Feeder* NewFeeder(int capacity = 0, std::vector<std::string> slots = {}, int crafted = 0, int level = 1) {
    f_ = Place<Feeder>(UnitData("400", 9, 0, 0, 1, level, 0, crafted, slots, capacity, "Island1"));
    return f_;
  }
  FeederWindow* OpenWindow() {
    Pick(f_);
    f_->Clicked();
    return wm_->GetTyped<FeederWindow>("FeederWindow");
  }
  static Stock* stock() { return Stock::instance(); }
  Feeder* f_ = nullptr;
};

TEST_F(FeederTest, ANewFeederHasItsFreeSlotsOpenAndAnEmptyStore) {
  NewFeeder();
  EXPECT_EQ(f_->unitLevel, 1);
  EXPECT_EQ(f_->capacity, 0);
  // The record says 0 crafted, but the two slots priced at 0 gems count as open from the start.
  EXPECT_EQ(f_->crafted, 2);
  // An empty slot list is filled up to one "0" for each of the four configured slots; "0" means no
  // animal.
  EXPECT_EQ(f_->formulaId, (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_EQ(f_->maxCapacity(), 100);
}

TEST_F(FeederTest, TheStoreStaysWithinItsBounds) {
  NewFeeder(90);
  // 90 + 50 would be 140, so the store stops at the level 1 limit of 100; taking 500 from that
  // stops at 0.
  f_->AddTakeCapacity(50);
  EXPECT_EQ(f_->capacity, 100);
  f_->AddTakeCapacity(-500);
  EXPECT_EQ(f_->capacity, 0);
  EXPECT_EQ(SavedRecord(9).capacity, 0);
}

TEST_F(FeederTest, AnAnimalComesWaitsGivesItsRewardAndLeaves) {
  NewFeeder(15);
  // False means that no reward was handed out, not that the call failed: the animal is placed, and
  // 15 - 10 leaves 5 in the store.
  EXPECT_FALSE(f_->BusySlotOrGetReward(0));
  EXPECT_EQ(f_->capacity, 5);
  // A taken slot holds the end time of the feeding, now plus the feedTime of 300 seconds, as text.
  EXPECT_EQ(f_->formulaId[0], std::to_string(Now() + 300));
  EXPECT_TRUE(f_->busySlots[0]);
  EXPECT_FALSE(f_->BusySlotOrGetReward(0));  // walking in
  // Too little left for the second slot: nothing happens.
  EXPECT_FALSE(f_->BusySlotOrGetReward(1));
  EXPECT_EQ(f_->formulaId[1], "0");
  EXPECT_EQ(f_->capacity, 5);

  // The bare unit made by Place has no animal animations, so the test reports the end of each walk
  // itself. The slot is busy only during a walk, and the reward can be taken once the walk in has
  // ended.
  f_->EndGoToFeedAnimation(0);
  EXPECT_TRUE(f_->material);  // the reward waits under the quest mark
  EXPECT_TRUE(f_->BusySlotOrGetReward(0));
  EXPECT_EQ(f_->formulaId[0], "0");
  // The slot's entry is already cleared, yet it stays busy until the animal has walked off.
  EXPECT_TRUE(f_->busySlots[0]);
  f_->EndGoAwayAnimation(0);
  EXPECT_FALSE(f_->busySlots[0]);
  EXPECT_FALSE(f_->material);
  EXPECT_EQ(SavedRecord(9).formulaId->at(0), "0");
}

TEST_F(FeederTest, ARestoredAnimalWaitsWithItsRewardReady) {
  // The stored end time is still 100 seconds ahead; a restored animal skips the walk in and has
  // its reward ready all the same.
  NewFeeder(0, {"0", std::to_string(kT0 + 100), "0", "0"}, 2);
  EXPECT_FALSE(f_->busySlots[1]);
  EXPECT_TRUE(f_->material);
  EXPECT_TRUE(f_->BusySlotOrGetReward(1));
}

TEST_F(FeederTest, SlotsAreBoughtInOrderAtTheLowestLockedPrice) {
  NewFeeder();
  stock()->SetStockValue(5, 10);
  // With two slots open the next is the third, at 4 gems: 10 - 4 leaves 6.
  EXPECT_TRUE(f_->BuySlot());
  EXPECT_EQ(stock()->GetMaterialCount(5), 6);
  EXPECT_EQ(f_->crafted, 3);
  // Counted after the first purchase, so that only the refused one can raise it.
  const int banks = BankWindowSpecial::instance()->opened;
  EXPECT_FALSE(f_->BuySlot());  // 8 gems for the fourth, 6 held
  EXPECT_EQ(f_->crafted, 3);
  EXPECT_EQ(stock()->GetMaterialCount(5), 6);
  EXPECT_GT(BankWindowSpecial::instance()->opened, banks);
}

TEST_F(FeederTest, AnUpgradeEndsByItsTimerOrAtOnce) {
  NewFeeder();
  f_->Go(Now() + 600, 0, "0");
  EXPECT_TRUE(f_->cantClick);
  EXPECT_EQ(f_->startTime, Now());
  // One second past the 600 of the upgrade, so the timer has surely run out.
  RunSeconds(601);
  EXPECT_EQ(f_->unitLevel, 2);
  EXPECT_EQ(f_->upgrade, 0);
  EXPECT_FALSE(f_->cantClick);
  EXPECT_EQ(f_->maxCapacity(), 200);

  // Set back by hand, because the configuration lists no level above 2 and the second way to
  // finish needs an upgrade to run.
  f_->unitLevel = 1;
  f_->Go(Now() + 600, 0, "0");
  f_->EndCycle();
  EXPECT_EQ(f_->unitLevel, 2);
  EXPECT_EQ(SavedRecord(9).upgrade, 0);
  f_->EndCycle();  // nothing runs: the level stays
  EXPECT_EQ(f_->unitLevel, 2);
}

TEST_F(FeederTest, TheWindowFillsTheStoreAndRefusesAnOverflow) {
  struct Case {
    int store;
    int after;
  };
  // Every feeder gets its own id: PlaceUnit keeps a record that already exists, so a reused id
  // would leave the first case's record in the save.
  int id = 9;
  // One hay adds 20: 80 + 20 just reaches the limit of 100, while 90 + 20 would pass it and is
  // refused whole, not cut down to 100.
  for (const Case& c : {Case{80, 100}, Case{90, 90}}) {
    f_ = Place<Feeder>(UnitData("400", id++, 0, 0, 1, 1, 0, 0, {}, c.store, "Island1"));
    stock()->SetStockValue(310, 5);
    FeederWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isShown());
    ASSERT_EQ(w->feedItems.size(), 1u);
    ASSERT_EQ(w->slotItems.size(), 4u);
    w->UseFeedItem(w->feedItems[0]);
    EXPECT_EQ(f_->capacity, c.after);
    // An unchanged store means a refusal, which must not use up any hay.
    EXPECT_EQ(stock()->GetMaterialCount(310), c.after == c.store ? 5 : 4);
    EXPECT_EQ(w->capacityCountLabel->text(), std::to_string(c.after) + "/100");
    w->CloseWindow();
  }
}

TEST_F(FeederTest, AFillWithoutFeedBuysExactlyOne) {
  NewFeeder(0);
  stock()->SetStockValue(310, 0);
  stock()->SetStockValue(5, 10);
  FeederWindow* w = OpenWindow();
  ASSERT_TRUE(w->isShown());
  w->UseFeedItem(w->feedItems[0]);
  EXPECT_EQ(stock()->GetMaterialCount(310), 1);
  // One hay costs 2 gems, so 10 becomes 8. The bought hay goes to the stock, and the same press
  // does not put it into the store.
  EXPECT_EQ(stock()->GetMaterialCount(5), 8);
  EXPECT_EQ(f_->capacity, 0);
}

TEST_F(FeederTest, TheSlotButtonsPlaceAnAnimalAndBuyTheNextSlot) {
  NewFeeder(20);
  stock()->SetStockValue(5, 10);
  FeederWindow* w = OpenWindow();
  w->UseSlot(w->slotItems[0]);
  EXPECT_NE(f_->formulaId[0], "0");
  EXPECT_EQ(w->capacityCountLabel->text(), "10/100");
  // The pressed slot is priced at 8 gems, but the third one is bought for 4, which leaves 6 of 10.
  w->UseSlot(w->slotItems[3]);  // a locked slot buys the lowest locked one
  EXPECT_EQ(f_->crafted, 3);
  EXPECT_EQ(stock()->GetMaterialCount(5), 6);
}

TEST_F(FeederTest, ItsWindowOutlivesTheFeeder) {
  // The scene can end with the window open; the feeder may go first.
  NewFeeder(50);
  FeederWindow* w = OpenWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  ASSERT_FALSE(w->slotItems.empty());
  // Taken while the feeder still exists, to stand for a button the player has already pressed.
  FeederSlotItem* slot = w->slotItems.front();
  eng::Destroy(f_->gameObject());
  RunFrames(1);
  EXPECT_FALSE(w->feeder) << "the window knows the feeder is gone";
  w->UseSlot(slot);  // a tap that was on its way: nothing happens
  w->UpgradeFeeder();
  w->CloseWindow();
  EXPECT_FALSE(w->isShown());

  NewFeeder(50);
  ASSERT_TRUE(OpenWindow()->isShown());
  LoadIsland();  // the scene is replaced while the window is open
  // Nothing is checked after this; the test asks only that replacing the scene under an open
  // window runs through.
  RunFrames(2);
}

// The shipped feeding yard: the animal of a slot comes, waits and goes through the slot's own
// animations, and shows only while it is there.
TEST_F(FeederTest, TheShippedTemplatesAnimalsComeWaitAndGoByTheirAnimations) {
  app::RegisterScenes();  // the template's component types
  eng::LayerMask::Add("Unit");
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/farm/templates/205.json");
  const auto tpl = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(tpl);
  eng::GameObject* go = eng::Instantiate(*tpl, eng::FindObject("Island1/Units"));
  f_ = go->GetComponentInChildren<Feeder>(true);
  ASSERT_NE(f_, nullptr);
  f_->sid = "400";  // the feeder of this configuration
  const UnitData record("400", 9, 0, 0, 1, 1, 0, 0, {}, 15, "Island1");
  // The same steps as PlaceUnit, written out because Place would build a bare object instead of
  // using the template's own.
  UnitPool::Instance()->RegistrateLoadUnits(1);
  eng::FindObject("Island1")->GetComponent<Island>()->PlaceOnIsland(go, record);
  uc_->unitData.Set("9", record);
  RunSeconds(0.2);
  ASSERT_EQ(f_->slotAnimators.size(), 4u);
  auto animal = [&](int slot) { return f_->slotAnimators[std::size_t(slot)]->GetComponent<SpriteRenderer>(); };
  for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(animal(slot)->enabled()) << "no animal at slot " << slot;

  EXPECT_FALSE(f_->BusySlotOrGetReward(0));
  RunFrames(1);
  EXPECT_TRUE(f_->busySlots[0]);
  EXPECT_TRUE(animal(0)->enabled()) << "it walks in";
  EXPECT_FALSE(animal(1)->enabled());
  // No end of a walk is reported by hand here: within these 2 seconds the animation itself must do
  // it. The mark appears long before the 300 seconds of feedTime are over.
  RunSeconds(2);
  EXPECT_FALSE(f_->busySlots[0]) << "it waits at the slot";
  EXPECT_TRUE(f_->material) << "its reward is marked";
  EXPECT_TRUE(animal(0)->enabled());

  EXPECT_TRUE(f_->BusySlotOrGetReward(0));
  RunFrames(1);
  EXPECT_TRUE(f_->busySlots[0]) << "it walks away";
  RunSeconds(2);
  EXPECT_FALSE(f_->busySlots[0]);
  EXPECT_FALSE(animal(0)->enabled()) << "gone";
  EXPECT_FALSE(f_->material);
}

}  // namespace
}  // namespace sky::test
