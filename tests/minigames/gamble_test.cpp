// The fortune wheel on the shipped configuration and window: the sector under each stop angle, the
// day of the free spin and its countdown against the server clock shifted by the device's offset,
// the paid spin by the gems held, and a tap on a friend's island.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "creature_fixture.h"
#include "core/app.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/gamble.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// 2026-01-05 09:00 UTC, the fixture's clock; its UTC day starts at 1767571200.
constexpr std::int64_t kMonday = 1767571200;

class WheelTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    GambleClock::UtcOffset() = [this] { return offset; };
    GambleWindow::Random() = [this](float, float) { return turns; };
  }
  void TearDown() override {
    GambleClock::UtcOffset() = [] { return std::int64_t{0}; };
    CreatureTest::TearDown();
  }
  // The island with one wheel whose next free day is CRAFTED.
  void LoadWheel(std::int64_t crafted) {
    LoadAtLevel(5);
    eng::GameObject* go = PlaceCreature("689", {6, 6});
    wheel = go ? go->GetComponentInChildren<Gamble>() : nullptr;
    ASSERT_TRUE(wheel) << "the wheel's template makes a Gamble";
    EXPECT_EQ(wheel->crafted, 0) << "a wheel restored without a record";
    wheel->crafted = static_cast<int>(crafted);
  }
  GambleWindow* Open() {
    app->pickedUnit = eng::Handle<eng::GameObject>(wheel->gameObject());
    wheel->Clicked();
    RunFrames(1);
    return wm->GetTyped<GambleWindow>("GambleWindow");
  }
  static bool Shown(eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(eng::ui::Label* l) { return l && l->gameObject()->activeInHierarchy(); }

  std::int64_t offset = 0;
  float turns = 4;
  Gamble* wheel = nullptr;
};

TEST(WheelSectors, TheStopAngleInWholeDegreesPicksTheSector) {
  struct Case {
    float angle;
    int sector;
  };
  const Case cases[] = {{0, 0},      {29.99f, 0}, {30, 1},       {59.9f, 1},   {60, 2},    {149.5f, 4},
                        {300, 10},   {329.99f, 10}, {330, 11},   {359.9f, 11}, {360, 0},   {-0.5f, 11},
                        {-30, 11},   {-30.5f, 10}, {765, 1},     {-1530, 9}};
  for (const Case& c : cases) EXPECT_EQ(GambleWindow::SectorAt(c.angle), c.sector) << c.angle;
}

TEST_F(WheelTest, TheFreeSpinsDayAndCountdownFollowTheServerClockAtTheDevicesOffset) {
  struct Case {
    std::int64_t now;     // server time
    std::int64_t offset;  // the device's, seconds east of UTC
    int left;             // the countdown after the free spin
  };
  const Case cases[] = {
      {kClickerNow, 0, 15 * 3600},             // 09:00 UTC: 15 h to midnight
      {kClickerNow, 3 * 3600, 12 * 3600},      // 12:00 local
      {kClickerNow, -10 * 3600, 3600},         // 23:00 of the day before, locally
      {kClickerNow, 14 * 3600, 3600},          // 23:00 local
      {kMonday + 86300, 0, 100},               // 100 s to midnight
      {kMonday, 0, 86400},                     // midnight itself starts a whole day
      {kMonday + 1800, -3600, 1800},           // 23:30 of the day before at UTC-1: 30 min
  };
  LoadWheel(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.now) + " at " + std::to_string(c.offset));
    offset = c.offset;
    wheel->crafted = 0;
    SetNow(c.now);
    GambleWindow* w = Open();
    ASSERT_TRUE(w && w->isShown());
    EXPECT_TRUE(Shown(w->freeSpinButton)) << "a wheel never spun offers the free spin";
    EXPECT_FALSE(Shown(w->paidSpinButton));
    w->FreeSpin();
    RunSeconds(5.1);
    SetNow(c.now);  // the countdown read at the spin's end, not 5 s later
    w->time = 0.99f;
    RunFrames(1);
    EXPECT_EQ(w->leftTime, c.left);
    EXPECT_GE(w->leftTime, 1);
    EXPECT_LE(w->leftTime, 86400) << "within one day, never below zero";
    EXPECT_EQ(wheel->crafted, GambleClock::DayKey() + 86400) << "the next local day";
    EXPECT_TRUE(Shown(w->paidSpinButton));
    EXPECT_TRUE(Shown(w->leftTimeLabel));
    EXPECT_TRUE(Shown(w->freeAfterLabel));
    EXPECT_FALSE(Shown(w->freeSpinButton));
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(WheelTest, TheFreeButtonComesBackAtTheLocalMidnightWithoutReopening) {
  offset = 2 * 3600;
  LoadWheel(0);
  GambleWindow* w = Open();
  w->FreeSpin();
  RunSeconds(5.2);
  ASSERT_TRUE(Shown(w->leftTimeLabel));
  EXPECT_NEAR(w->leftTime, 13 * 3600 - 5, 1) << "13 h to the local midnight, 5 s spent spinning";
  EXPECT_EQ(w->leftTimeLabel->text().substr(0, 7), "12:59:5");
  // The server clock jumps to two seconds before the next local midnight.
  SetNow(wheel->crafted - offset - 2);
  RunSeconds(1.05);
  EXPECT_TRUE(Shown(w->paidSpinButton)) << "still two seconds to go";
  SetNow(wheel->crafted - offset);
  RunSeconds(1.05);
  EXPECT_TRUE(Shown(w->freeSpinButton)) << "the countdown ended at 0";
  EXPECT_FALSE(Shown(w->paidSpinButton));
  EXPECT_FALSE(Shown(w->leftTimeLabel));
  // A clock that passes midnight while the window is shut shows the free spin at the next opening.
  w->FreeSpin();
  RunSeconds(5.2);
  w->CloseWindow();
  SetNow(wheel->crafted - offset + 3600);
  w = Open();
  EXPECT_TRUE(Shown(w->freeSpinButton));
}

TEST_F(WheelTest, APaidSpinNeedsMoreThanOneGemAndCostsOne) {
  struct Case {
    int gems;
    bool spins;
    int left;
  };
  const Case cases[] = {{0, false, 0}, {1, false, 1}, {2, true, 1}, {7, true, 6}};
  LoadWheel(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    wheel->crafted = static_cast<int>(GambleClock::DayKey() + 86400);  // today's free spin taken
    stock->Take(Stock::GEMS, stock->GetMaterialCount(Stock::GEMS));
    stock->Add(Stock::GEMS, c.gems, false);
    GambleWindow* w = Open();
    ASSERT_TRUE(Shown(w->paidSpinButton));
    EXPECT_FALSE(Shown(w->freeSpinButton));
    const int cookies = stock->GetMaterialCount(2245);
    w->gambleWheel->setLocalEulerAngles({0, 0, 0});
    turns = 4.25f;  // -1530 degrees: sector 9, ten cookies
    w->PaidSpin();
    RunFrames(1);
    EXPECT_EQ(w->Spinning(), c.spins);
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), c.left);
    EXPECT_EQ(Shown(w->closeButton), !c.spins) << "no way out while the wheel turns";
    RunSeconds(5.1);
    EXPECT_EQ(stock->GetMaterialCount(2245), cookies + (c.spins ? 10 : 0));
    EXPECT_TRUE(Shown(w->closeButton));
    w->CloseWindow();
  }
}

TEST_F(WheelTest, TheWheelKeepsItsAngleAndEachSpinPaysTheSectorItStopsAt) {
  LoadWheel(0);
  GambleWindow* w = Open();
  ASSERT_EQ(w->gambleWheelItems.size(), 12u);
  EXPECT_EQ(w->gambleWheelItems[9]->sid, 2245);
  EXPECT_EQ(w->gambleWheelItems[9]->count, 10);
  EXPECT_EQ(w->gambleWheelItems[9]->countLabel->text(), "10");
  const int coins = stock->GetMaterialCount(Stock::COINS);
  turns = 4.25f;  // from 0 to 270 degrees: sector 9
  w->FreeSpin();
  RunSeconds(2.5);
  EXPECT_EQ(w->freeSpinButton->GetComponent<eng::ui::Sprite>()->spriteName(), "GreyBttnSliced")
      << "the free button is grey while it turns";
  RunSeconds(2.6);
  EXPECT_NEAR(w->gambleWheel->localEulerAngles().z, 270, 0.01);
  stock->Add(Stock::GEMS, 5, false);
  turns = 3.6f;  // 270 - 1296 = -1026, i.e. 54 degrees: sector 1, five wheat
  const int wheat = stock->GetMaterialCount(10);
  w->PaidSpin();
  RunSeconds(5.1);
  EXPECT_NEAR(w->gambleWheel->localEulerAngles().z, 54, 0.01);
  EXPECT_EQ(stock->GetMaterialCount(10), wheat + 5);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins) << "no coins sector was hit";
}

TEST_F(WheelTest, ATapOnAFriendsIslandOpensNothing) {
  LoadWheel(0);
  app->isFriendWorld = true;
  GambleWindow* w = Open();
  EXPECT_FALSE(w && w->isShown());
  app->isFriendWorld = false;
  w = Open();
  EXPECT_TRUE(w && w->isShown());
}

TEST_F(WheelTest, StoredPictureOfTheWheelWithItsCountdown) {
  LoadWheel(0);
  GambleWindow* w = Open();
  turns = 4.1f;
  w->FreeSpin();
  RunSeconds(11);  // the prize has flown off (its bounces are drawn at random)
  ASSERT_TRUE(Shown(w->leftTimeLabel));
  ExpectFrameMatchesGolden("fortune_wheel_countdown", 720, 1280);
}

}  // namespace
}  // namespace sky::test
