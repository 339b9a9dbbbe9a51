// The bonus bubble pays its reward once, and only when the tap may act.
#include "core/app.h"
#include "engine/scene.h"
#include "offers/purchase_window.h"
#include "stock/bonus_item.h"
#include "stock/bonus_item_resource.h"
#include "stock/stock.h"
#include "stock_fixture.h"
#include "units/building.h"

namespace sky::test {
namespace {

// Counts Collect calls and still hands each one to Unit::Collect, so the base behaviour stays part
// of what is tested.
class CountingUnit : public Unit {
 public:
  void Collect(bool isConstruct) override {
    ++collects;
    Unit::Collect(isConstruct);
  }
  int collects = 0;
};

class BonusBubble : public StockTest {
 protected:
  // The reward is set before the first frame runs, so the bubble lives no frame without it. The
  // unit is kept as a plain Unit pointer; a test that reads collects casts it back, which is valid
  // only when U is CountingUnit.
  template <class U>
  BonusItem* BubbleOver(std::map<int, int> reward) {
    auto* unitGo = eng::GameObject::Create("Unit");
    unit = unitGo->AddComponent<U>();
    auto* b = eng::GameObject::Create("BonusItem", unitGo)->AddComponent<BonusItem>();
    b->sidAndCount = std::move(reward);
    RunFrames(1);
    return b;
  }
  bool Gone() { return eng::FindObjectsOfType<BonusItem>().empty(); }

  Unit* unit = nullptr;
};

TEST_F(BonusBubble, ATapPaysOnce) {
  LoadIsland();
  BonusItem* b = BubbleOver<CountingUnit>({{3, 10}, {1001, 2}});
  // Both taps land before any frame runs, so the bubble itself must refuse the second: the stock
  // gains 10 and not 20, and Collect runs once.
  b->MouseUp();
  b->MouseUp();
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(3), 10);
  EXPECT_EQ(stock->GetMaterialCount(1001), 2);
  EXPECT_EQ(static_cast<CountingUnit*>(unit)->collects, 1);
  EXPECT_TRUE(Gone());
  RunSeconds(0.3);
  EXPECT_FALSE(eng::FindObjectsOfType<BonusItemResource>().empty());  // the icons drop after it
}

TEST_F(BonusBubble, TapsThatMayNotAct) {
  struct Case {
    const char* name;
    bool friendWorld, replaceMode;
    int guestEnergy;
    bool paid;
  };
  const Case cases[] = {
      {"placement mode", false, true, 0, false},
      {"a friend's island without guest actions", true, false, 0, false},
      {"a friend's island with a guest action", true, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh island: the second leaves its bubble standing, while the third
    // expects to find none.
    LoadIsland();
    App::instance()->isFriendWorld = c.friendWorld;
    App::instance()->replaceMode = c.replaceMode;
    if (c.guestEnergy) stock->Add(285, c.guestEnergy, false);
    BonusItem* b = BubbleOver<CountingUnit>({{1001, 2}});
    b->MouseUp();
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(1001), c.paid ? 2 : 0);
    // A refused tap must also leave the bubble in place, so paid doubles as the expected result of
    // Gone.
    EXPECT_EQ(Gone(), c.paid);
  }
}

TEST_F(BonusBubble, ABuildingTakesItThroughItsCollect) {
  LoadIsland();
  BonusItem* b = BubbleOver<Building>({{1001, 3}});
  b->MouseUp();
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(1001), 3);
  EXPECT_TRUE(Gone());
}

TEST_F(BonusBubble, AServerKickPaysWithoutAGuestAction) {
  LoadIsland();
  App::instance()->isFriendWorld = true;
  BonusItem* b = BubbleOver<CountingUnit>({{1001, 1}});
  // Here the island is a friend's and no item 285 was added, the state in which MouseUp is refused
  // above.
  b->GuestMouseUp();
  RunFrames(1);
  EXPECT_EQ(stock->GetMaterialCount(1001), 1);
  EXPECT_TRUE(Gone());
}

TEST_F(BonusBubble, AnEmptyRewardStillCollectsAndGoes) {
  LoadIsland();
  BonusItem* b = BubbleOver<CountingUnit>({});
  b->MouseUp();
  RunFrames(1);
  EXPECT_EQ(static_cast<CountingUnit*>(unit)->collects, 1);
  EXPECT_TRUE(Gone());
  // The wait is longer than the 0.3 s after which ATapPaysOnce already finds icons, so finding
  // none here is not a matter of looking too early.
  RunSeconds(0.5);
  EXPECT_TRUE(eng::FindObjectsOfType<BonusItemResource>().empty());
}

}  // namespace
}  // namespace sky::test
