// Boxes and storehouses: the tap, the payment saved with the removal, and the stock's limits.
#include <gtest/gtest.h>

#include "core/app.h"
#include "input/replace.h"
#include "kinds_fixture.h"
#include "stock/stock.h"
#include "units/box.h"
#include "units/storehouse.h"

namespace sky::test {
namespace {

// Restores boxes and storehouses from records and checks what they do to the shared Stock and to
// the save. A tap on a box pays its roll and records the removal at once, while the object itself
// goes about two seconds later. A storehouse adds to the stock's limit or takes a share of the
// saved energy as it is restored, by its level; a construction ends with something to collect, and
// collecting saves the new level. The limit checks compare with a value read before the restore.
UnitData BoxRecord(const std::string& sid, int id, int level = 0, int upgrade = 0) {
  return UnitData(sid, id, 2, 3, 1, level, upgrade, 0, {"0"}, 0, "Island1");
}

class BoxTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    LoadIsland();
  }
  int Count(int sid) { return Stock::instance()->GetMaterialCount(sid); }
};

TEST_F(BoxTest, ATapPaysTheRollAndRecordsTheRemovalInTheSameStep) {
  Box* box = Restore<Box>(BoxRecord("2603", 5));
  // The handle can be asked whether the box still exists, which the raw pointer cannot once the
  // box is destroyed.
  eng::Handle<Box> h(box);
  EXPECT_TRUE(box->needCollect);
  EXPECT_EQ(box->type, "box");
  const int coins = Count(Stock::COINS), exp = Count(Stock::EXP), feed = Count(80), seeds = Count(81);
  box->Clicked();
  EXPECT_EQ(Count(Stock::COINS), coins + 10);
  EXPECT_EQ(Count(Stock::EXP), exp + 5);
  EXPECT_EQ(Count(80), feed + 1);  // a new player starts with some feed
  EXPECT_EQ(Count(81), seeds + 1);
  // A save during the 2 s wait already knows the box is gone.
  EXPECT_TRUE(RemovalRecorded(5));
  box->Clicked();  // a second tap during the wait pays nothing
  EXPECT_EQ(Count(Stock::COINS), coins + 10);
  RunSeconds(1.9);
  EXPECT_TRUE(h);
  RunSeconds(0.2);
  EXPECT_FALSE(h);
}

TEST_F(BoxTest, ATapInAFriendsWorldDoesNothing) {
  Box* box = Restore<Box>(BoxRecord("2603", 5));
  const int coins = Count(Stock::COINS);
  App::instance()->isFriendWorld = true;
  box->Clicked();
  // The flag belongs to the shared App, so it is set back right after the tap.
  App::instance()->isFriendWorld = false;
  EXPECT_TRUE(box->needCollect);
  EXPECT_EQ(Count(Stock::COINS), coins);
}

TEST(BoxBonus, FromActionPaysCoinsExperienceAndOneOtherItem) {
  struct Case {
    std::map<int, int> roll;
    int draw;
    std::map<int, int> paid;
  };
  // Keys 3 and 4 are paid whenever the roll has them, and the draw picks one of the others in key
  // order: among 80, 81 and 82, draw 1 gives 81 with its amount of 2.
  const Case cases[] = {
      {{{3, 10}, {4, 5}, {80, 1}, {81, 2}, {82, 3}}, 1, {{3, 10}, {4, 5}, {81, 2}}},
      {{{3, 10}, {4, 5}, {80, 1}, {81, 2}, {82, 3}}, 2, {{3, 10}, {4, 5}, {82, 3}}},
      {{{3, 10}}, 0, {{3, 10}}},
      {{{80, 1}}, 0, {{80, 1}}},
      {{}, 0, {}},
  };
  for (const Case& c : cases) {
    // The lambda captures nothing and reads the draw from this static, which must therefore be set
    // before each call.
    static int draw = 0;
    draw = c.draw;
    EXPECT_EQ(Box::GetRandomBonusFrom_3(c.roll, [](int) { return draw; }), c.paid);
  }
}

class StorehouseTest : public BoxTest {};

TEST_F(StorehouseTest, ASiloAddsEveryLevelAtLoadAndTheNextLevelWhenCompleted) {
  const int base = Stock::instance()->limit;
  Storehouse* silo = Restore<Storehouse>(BoxRecord("139", 3, 3));
  // capacity is the current level's share alone, while the limit receives levels 1 to 3 together:
  // 100 + 50 + 25 = 175.
  EXPECT_EQ(silo->capacity, 25);
  EXPECT_EQ(Stock::instance()->limit, base + 100 + 50 + 25);
  // Build level 4: the construction runs, ends, and its bubble raises the level.
  silo->Go(kT0 + 60, 0, "0");
  EXPECT_TRUE(silo->cantClick);
  EXPECT_EQ(SavedRecord(3).upgrade, kT0 + 60);
  SetNow(kT0 + 61);
  RunSeconds(61);
  EXPECT_TRUE(silo->needCollect);
  silo->unitLevel = 4;
  silo->Collect(true);
  // Level 4 adds only its own 10 to the 175 from the load; the earlier levels are not added again.
  EXPECT_EQ(Stock::instance()->limit, base + 185);
  EXPECT_EQ(SavedRecord(3).level, 4);
  EXPECT_EQ(SavedRecord(3).upgrade, 0);
}

TEST_F(StorehouseTest, ASiloAtLevelZeroAddsNothing) {
  const int base = Stock::instance()->limit;
  Storehouse* silo = Restore<Storehouse>(BoxRecord("139", 3, 0));
  EXPECT_EQ(silo->capacity, 0);
  EXPECT_EQ(Stock::instance()->limit, base);
}

TEST_F(StorehouseTest, EnergyStoresShareTheSavedEnergyInTheOrderTheyStart) {
  Stock::instance()->fantasyForStorehouse = 50;
  Storehouse* a = Restore<Storehouse>(BoxRecord("161", 3, 1));
  Storehouse* b = Restore<Storehouse>(BoxRecord("161", 4, 2));
  Storehouse* c = Restore<Storehouse>(BoxRecord("161", 6, 0));
  // The first store takes 30 of the 50, which leaves 20 for the second, so another restore order
  // could give other shares.
  EXPECT_EQ(a->fantasyInStorehouse, 30);
  EXPECT_EQ(b->fantasyInStorehouse, 20);
  EXPECT_EQ(c->capacity, 0);
  EXPECT_EQ(c->fantasyInStorehouse, 0);
  EXPECT_EQ(Stock::instance()->efirLimit(), 999999);
}

TEST_F(StorehouseTest, AConstructionResumesFromTheSavedFinishTime) {
  Storehouse* s = Restore<Storehouse>(BoxRecord("161", 3, 0, kT0 + 30));
  EXPECT_TRUE(s->cantClick);
  // The record holds the finish time, kT0 + 30, so 30 s remain. The start is counted back by the
  // full 60 s, to kT0 - 30.
  EXPECT_EQ(s->constructTime(), 30);
  EXPECT_EQ(s->startTime(), kT0 + 30 - 60);
  s->EndCycle();
  EXPECT_TRUE(s->needCollect);
  EXPECT_FALSE(s->cantClick);
  // Ending early saves the present time as the finish, not 0; the silo above shows 0 once its
  // level is collected.
  EXPECT_EQ(SavedRecord(3).upgrade, kT0);
}

}  // namespace
}  // namespace sky::test
