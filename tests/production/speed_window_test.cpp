// The speed-up windows: the gem price over the whole timer, the countdown, and the button that
// finishes a running cycle for gems and takes nothing once the cycle has ended.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "farming/field_tile.h"
#include "offers/purchase_window.h"
#include "production/speed_window.h"
#include "production_fixture.h"
#include "progression/help_window.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

TEST(SpeedUpPrice, FollowsTheWholeTimerAtEachBoundary) {
  struct Case {
    SpeedPriceRule rule;
    int duration;
    int gems;
  };
  const Case cases[] = {
      {SpeedPriceRule::Simple, 1, 1},          {SpeedPriceRule::Simple, 3600, 1},
      {SpeedPriceRule::Simple, 3601, 2},       {SpeedPriceRule::Simple, 100000, 2},
      {SpeedPriceRule::MegaField, 3599, 1},    {SpeedPriceRule::MegaField, 3600, 2},
      {SpeedPriceRule::MegaField, 7200, 3},    {SpeedPriceRule::MegaField, 10800, 4},
      {SpeedPriceRule::Extended, 3600, 1},     {SpeedPriceRule::Extended, 3601, 2},
      {SpeedPriceRule::Extended, 28800, 2},    {SpeedPriceRule::Extended, 28801, 3},
      {SpeedPriceRule::Extended, 43200, 3},    {SpeedPriceRule::Extended, 43201, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpeedUpPrice(c.rule, c.duration), c.gems) << "rule " << static_cast<int>(c.rule) << ", " << c.duration;
}

class SpeedWindowTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    LoadIsland();
  }
  // A building 200 under construction of level 2 (7200 s), tapped: the speed-up window shows.
  Building* ConstructingBuilding(int secondsLeft) {
    Building* b = Restore(UnitData("200", 7, 0, 0, 1, 1, 0, 0, {"0"}, 0, "Island1"));
    b->Go(Now() + secondsLeft, 0, "0");
    RunFrames(1);
    Pick(b);
    b->OpenWindow();
    return b;
  }
  SpeedWindow* Window() { return wm_->GetTyped<SpeedWindow>("SpeedWindow"); }
  static int Gems() { return Stock::instance()->GetMaterialCount(5); }
};

TEST_F(SpeedWindowTest, AConstructionIsFinishedForItsPriceFixedAtTheOpening) {
  Stock::instance()->SetStockValue(5, 10);
  Building* b = ConstructingBuilding(7200);
  SpeedWindow* w = Window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  EXPECT_EQ(w->speedPriceCount, 2);  // 7200 s, however little is left
  EXPECT_EQ(w->speedPrice->text(), "2");
  RunSeconds(3);
  EXPECT_EQ(w->leftTime, 7197);
  EXPECT_EQ(w->leftTimeLabel->text(), "01:59:57");

  w->Click();
  EXPECT_EQ(Gems(), 8);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(b->constructTime, 0);
  EXPECT_TRUE(b->needCollect);
  EXPECT_FALSE(b->cantClick);
}

TEST_F(SpeedWindowTest, TooFewGemsOpenTheBankAndTakeNothing) {
  Stock::instance()->SetStockValue(5, 1);
  Building* b = ConstructingBuilding(7200);
  const int banks = BankWindowSpecial::instance()->opened;
  Window()->Click();
  EXPECT_EQ(Gems(), 1);
  EXPECT_EQ(BankWindowSpecial::instance()->opened, banks + 1);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
  EXPECT_TRUE(Window()->isShown());
  EXPECT_GE(b->constructTime, 1);
}

TEST_F(SpeedWindowTest, ACycleThatEndedBeforeThePressTakesNoGems) {
  Stock::instance()->SetStockValue(5, 10);
  Building* b = ConstructingBuilding(7200);
  // The construction ends by another way while the window is still up.
  b->EndCycle();
  ASSERT_TRUE(b->needCollect);
  Window()->Click();
  EXPECT_EQ(Gems(), 10);
  EXPECT_FALSE(Window()->isShown());
}

TEST_F(SpeedWindowTest, AClockPastTheFinishTakesNoGems) {
  Stock::instance()->SetStockValue(5, 10);
  ConstructingBuilding(100);
  SetNow(Now() + 500);  // the clock moved on without the window's countdown
  Window()->Click();
  EXPECT_EQ(Gems(), 10);
}

TEST_F(SpeedWindowTest, AWindowOpenedAtTheFinishShowsForOneSecond) {
  Building* b = ConstructingBuilding(100);
  SpeedWindow* w = Window();
  w->Initialization(Now() - 100, Now(), false);
  EXPECT_EQ(w->leftTimeLabel->text(), "00:00:00");
  RunSeconds(0.5);
  EXPECT_TRUE(w->isShown());
  RunSeconds(1);
  EXPECT_FALSE(w->isShown());
  (void)b;
}

TEST_F(SpeedWindowTest, ASyncPastTheFinishLeavesOneSecond) {
  ConstructingBuilding(100);
  SpeedWindow* w = Window();
  SetNow(Now() + 1000);
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(w->leftTime, 1);
  RunSeconds(1.1);
  EXPECT_FALSE(w->isShown());
}

TEST_F(SpeedWindowTest, ADragBeyondDeltaClosesAndLeavesTheTimer) {
  Building* b = ConstructingBuilding(7200);
  SpeedWindow* w = Window();
  RunFrames(1);
  w->OnDragStart();
  w->OnDrag({10, 0});
  EXPECT_TRUE(w->isShown());
  w->OnDrag({w->delta.x, 0});
  EXPECT_FALSE(w->isShown());
  EXPECT_GE(b->constructTime, 1);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// A unit on a timer that opens the extended window, as animals, trees and payout buildings do.
class TimedUnit : public Unit {
 public:
  Window* GetWindow() override { return WindowManager::instance()->GetWindow("SpeedWindowAnimTree"); }
};

class ExtendedSpeedWindowTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    LoadIsland();
  }
  SpeedWindowExtended* Open(const std::string& sid, const std::string& type, int capacity, int duration) {
    auto* go = eng::GameObject::Create(sid + "(Clone)");
    auto* u = go->AddComponent<TimedUnit>();
    u->sid = sid;
    u->type = type;
    u->capacity = capacity;
    u->cantClick = true;
    Pick(u);
    auto* w = wm_->GetTyped<SpeedWindowExtended>("SpeedWindowAnimTree");
    w->gameObject()->SetActive(true);
    w->Initialization(Now() - 10, Now() - 10 + duration, false);
    return w;
  }
};

TEST_F(ExtendedSpeedWindowTest, AnAnimalShowsItsProductAndTheHarvestsLeft) {
  SpeedWindowExtended* w = Open("600", "animal", 3, 28801);
  ASSERT_TRUE(w->isShown());
  EXPECT_EQ(w->productSid, "302");  // the last of its "outs"
  EXPECT_EQ(w->disappearTimeLabel->text(), "2");
  EXPECT_TRUE(w->disappearTimeLabel->gameObject()->activeSelf());
  EXPECT_EQ(w->speedPriceCount, 3);
  EXPECT_TRUE(w->speedButton->activeSelf());
}

TEST_F(ExtendedSpeedWindowTest, APayoutInGemsCannotBeSpedUpWithGems) {
  struct Case {
    const char* sid;
    bool button;
    const char* shown;  // the reward's picture: gems (5) or flour (300)
  };
  for (const Case& c : {Case{"601", false, "gems"}, Case{"602", true, "flour"}}) {
    SpeedWindowExtended* w = Open(c.sid, "golden", 0, 100);
    EXPECT_EQ(w->speedButton->activeSelf(), c.button) << c.sid;
    EXPECT_EQ(w->toIcon->spriteName(), c.shown) << c.sid;
    EXPECT_FALSE(w->disappearTimeLabel->gameObject()->activeSelf());
    w->CloseWindow();
  }
}

TEST_F(SpeedWindowTest, EachGetterGivesItsOwnVariantAndTheHelpButtonOpensTheHelpPage) {
  LoadIsland();
  ASSERT_NE(wm_->speedWindow(), nullptr);
  ASSERT_NE(wm_->speedWindowAnimalTree(), nullptr);
  ASSERT_NE(wm_->speedWindowWithoutBorder(), nullptr);
  EXPECT_EQ(wm_->speedWindow()->gameObject(), wm_->GetWindow("SpeedWindow")->gameObject());
  EXPECT_EQ(wm_->speedWindowAnimalTree()->gameObject(), wm_->GetWindow("SpeedWindowAnimTree")->gameObject());
  EXPECT_EQ(wm_->speedWindowWithoutBorder()->gameObject(), wm_->GetWindow("SpeedWindowWithoutBorder")->gameObject());

  SpeedWindowExtended* extended = wm_->speedWindowAnimalTree();
  extended->gameObject()->SetActive(true);
  ASSERT_NE(extended->helpButton, nullptr);
  extended->helpButton->GetComponent<eng::ui::Button>()->onClick();
  auto* help = wm_->GetTyped<HelpWindow>("HelpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isShown());
  EXPECT_EQ(help->goLabel->text(), window_services::Text("flash:1382952380298")) << "filled for its item";
  EXPECT_FALSE(help->needSwitchInterface);
}

}  // namespace
}  // namespace sky::test
