// The first tap game's window on the shipped configuration: the opening level from the key-value
// store, taps counted with the multiplier and the adding booster's taps multiplied too, the levels
// paying their loot up to the last, the boosters' once-a-day lock and their purchase by gems.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "clicker_fixture.h"
#include "engine/camera.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "minigames/clicker.h"
#include "minigames/new_clicker.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Stock ids, used here as numbers; a row keeps its sid as text, so RowOf converts before
// comparing. Using the adding one sets extraClicks to 2, using the other sets multiplyer to 2
// while it runs.
constexpr int kAdding = 2256;
constexpr int kMultiplier = 2257;

// A test calls Load, then writes the stored level and the stock, then calls Open, because the
// level is read when the window opens. TapKeks and the checks on play depend on that Open.
class FirstClickerTest : public ClickerTest {
 protected:
  void Load() {
    LoadWithRecord(nullptr);
    RunFrames(1);
  }
  // Also sets play, which stays null until the first call. A window closed earlier is found again
  // by name and reactivated; null comes back when the manager has no such window.
  ClickerWindow* Open() {
    auto* w = wm->GetTyped<ClickerWindow>("ClickerWindow");
    if (!w) return nullptr;
    w->gameObject()->SetActive(true);
    RunFrames(2);
    play = w->GetComponent<Clicker>();
    return w;
  }
  void TapKeks(int times) {
    for (int i = 0; i < times; ++i) Tap(play->keks->buttonToPunch, 0);
  }
  template <class Row>
  Row* RowOf(ClickerWindow* w, int sid) {
    for (Row* r : w->gameObject()->template GetComponentsInChildren<Row>())
      if (r->sid == std::to_string(sid)) return r;
    return nullptr;
  }
  static bool Shown(eng::GameObject* go) { return go && go->activeInHierarchy(); }
  // Skips a message that does not exist or is hidden, so it may be called with nothing shown.
  // Tests call it after a finished level.
  void CloseMessages() {
    for (const char* name : {"ClickerNotificationWindow", "SimpleWindow"})
      if (Window* m = wm->GetWindow(name); m && m->isShown()) m->CloseWindow();
    RunFrames(1);
  }

  Clicker* play = nullptr;
};

TEST_F(FirstClickerTest, TheOpeningLevelComesFromTheStoreAndStartsAgainPastTheLast) {
  struct Case {
    int stored;  // "currentClickerLevel"; 0: none stored
    int level;
    int clicks;
  };
  // With three levels, a stored 4 is what finishing the last one leaves behind, and it opens level
  // 1 again; a negative value does the same.
  const Case cases[] = {{0, 1, 20}, {1, 1, 20}, {2, 2, 35}, {3, 3, 50}, {4, 1, 20}, {-2, 1, 20}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored)
      eng::Prefs::SetInt(Clicker::kLevelKey, c.stored);
    else
      eng::Prefs::DeleteKey(Clicker::kLevelKey);
    ClickerWindow* w = Open();
    ASSERT_TRUE(w && w->isShown());
    EXPECT_EQ(play->currLevel, c.level);
    EXPECT_EQ(play->needClick, c.clicks);
    EXPECT_EQ(w->clicksCount->text(), "0/" + std::to_string(c.clicks));
    EXPECT_EQ(Clicker::GetMaxLevel(), 3);
    EXPECT_EQ(eng::Camera::main()->cullingMask, 0) << "the world is hidden behind the game";
    w->CloseWindow();
    RunFrames(1);
    EXPECT_EQ(eng::Camera::main()->cullingMask, ~0);
    EXPECT_EQ(eng::Prefs::GetInt(Clicker::kResetKey), kNextMidnight) << "closing stores the next UTC midnight";
  }
}

TEST_F(FirstClickerTest, AddedTapsAreMultipliedAndTheCountStopsAtTheGoal) {
  struct Case {
    int extra;
    int factor;
    int afterTapAndSecond;  // taps after one tap and one running second; 0 once the goal of 20 is met
  };
  // The tap counts factor, and the second after it adds extra x factor. For {2, 3} that is 3 + 2 x
  // 3 = 9; for {6, 3} it is 3 + 18 = 21, past 20, so the level changes and the count returns to 0
  // without carrying the surplus 1.
  const Case cases[] = {{0, 1, 1}, {2, 1, 3}, {0, 3, 3}, {2, 3, 9}, {6, 3, 0}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.extra) + " x " + std::to_string(c.factor));
    eng::Prefs::SetInt(Clicker::kLevelKey, 1);
    ClickerWindow* w = Open();
    Clicker::AddExtraClicks(c.extra);
    Clicker::MultiplyClicks(c.factor);
    TapKeks(1);
    EXPECT_EQ(play->currClick, std::min(c.factor, 20));
    // Just over one second lets the added taps arrive once; a second arrival would make the {2, 3}
    // row 15.
    RunSeconds(1.02);
    EXPECT_EQ(play->currClick, c.afterTapAndSecond);
    EXPECT_EQ(play->currLevel, c.afterTapAndSecond ? 1 : 2) << "3 + 18 passes the goal: on to the next level";
    CloseMessages();
    w->CloseWindow();
    RunFrames(1);
    // Both are static, so without this reset they would outlive the window and carry into the next
    // row.
    EXPECT_EQ(Clicker::extraClicks, 0) << "closing drops the effects";
    EXPECT_EQ(Clicker::multiplyer, 1);
  }
}

TEST_F(FirstClickerTest, TheLevelsPayTheirLootAndTheLastOneClosesTheWindow) {
  Load();
  eng::Prefs::DeleteKey(Clicker::kLevelKey);
  int days = 0;
  // The handler captures a local by reference, so the token is kept and removed at the end; left
  // registered, it could write to days after the test has returned.
  const eng::EventToken token = Clicker::OnDayComplete().Add([&] { ++days; });
  ClickerWindow* w = Open();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  const int cookies = stock->GetMaterialCount(2245);
  TapKeks(20);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 40) << "room1";
  EXPECT_EQ(stock->GetMaterialCount(2245), cookies + 5);
  EXPECT_EQ(eng::Prefs::GetInt(Clicker::kLevelKey), 2);
  EXPECT_EQ(play->currLevel, 2);
  EXPECT_EQ(w->clicksCount->text(), "0/35");
  CloseMessages();
  TapKeks(35);
  CloseMessages();
  EXPECT_EQ(eng::Prefs::GetInt(Clicker::kLevelKey), 3);
  TapKeks(50);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 40 + 80 + 150);
  EXPECT_EQ(eng::Prefs::GetInt(Clicker::kLevelKey), 4) << "past the last";
  EXPECT_EQ(days, 1);
  EXPECT_FALSE(w->isShown());
  Clicker::OnDayComplete().Remove(token);
}

TEST_F(FirstClickerTest, TimeUpStartsTheSameLevelAgainWithItsMessage) {
  Load();
  eng::Prefs::SetInt(Clicker::kLevelKey, 1);
  ClickerWindow* w = Open();
  TapKeks(19);
  RunSeconds(10.05);
  EXPECT_EQ(w->timer->text(), "00:20");
  EXPECT_NEAR(w->progressBar->fillAmount(), 20.0f / 30, 1e-4);
  // With the 10.05 s before, 30.25 s have run, past the level's 30; the count and the clock go
  // back to the start and the stored level stays 1.
  RunSeconds(20.2);
  EXPECT_EQ(play->currClick, 0);
  EXPECT_EQ(play->leftTime, 30);
  EXPECT_FALSE(Clicker::IsStarted());
  EXPECT_TRUE(wm->simpleWindow()->isShown()) << "the time-out message";
  EXPECT_EQ(eng::Prefs::GetInt(Clicker::kLevelKey, 1), 1);
}

TEST_F(FirstClickerTest, TheKeksFillsItsPiecesMirroringTheOddAndTheLast) {
  Load();
  eng::Prefs::SetInt(Clicker::kLevelKey, 1);  // 20 taps, four pieces of 5
  Open();
  Keks* keks = play->keks;
  ASSERT_EQ(keks->allSprites.size(), 4u);
  // 12 taps over pieces of 5 fill two and leave 2 / 5 = 0.4 for the third.
  TapKeks(12);
  EXPECT_FLOAT_EQ(keks->allSprites[0]->fillAmount(), 1);
  EXPECT_FLOAT_EQ(keks->allSprites[1]->fillAmount(), 1);
  EXPECT_FLOAT_EQ(keks->allSprites[2]->fillAmount(), 0.4f);
  EXPECT_EQ(keks->allSprites[0]->flip(), eng::ui::Flip::Nothing);
  EXPECT_EQ(keks->allSprites[1]->flip(), eng::ui::Flip::Horizontally);
  EXPECT_EQ(keks->allSprites[2]->flip(), eng::ui::Flip::Nothing);
  const struct {
    int index;
    bool mirrored;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
  for (const auto& c : cases) EXPECT_EQ(keks->Mirrored(c.index), c.mirrored) << c.index;
}

TEST_F(FirstClickerTest, ABoosterUsedTodayShowsNoUseButtonForADay) {
  Load();
  stock->Add(kAdding, 2, false);
  ClickerWindow* w = Open();
  auto* row = RowOf<ClickerImprovement>(w, kAdding);
  ASSERT_TRUE(row);
  EXPECT_TRUE(Shown(row->useButton));
  EXPECT_FALSE(Shown(row->buyButton));
  EXPECT_EQ(row->countLabel->text(), "x2");
  Tap(row->useButton, 0.1);
  EXPECT_EQ(stock->GetMaterialCount(kAdding), 1);
  // The lock is a time, not a flag, kept under the booster's sid plus a suffix. At exactly that
  // time, tried at the end of the test, the lock no longer holds.
  EXPECT_EQ(eng::Prefs::GetInt("2256usedBefore"), static_cast<int>(kClickerNow) + 86400);
  EXPECT_EQ(Clicker::extraClicks, 2);
  EXPECT_FALSE(Shown(row->useButton)) << "one left, but used today";
  Tap(row->useButton, 0.1);
  EXPECT_EQ(stock->GetMaterialCount(kAdding), 1) << "a second use today takes nothing";
  // Reopened the same day: the taps come back half a second later.
  w->CloseWindow();
  RunFrames(1);
  EXPECT_EQ(Clicker::extraClicks, 0);
  w = Open();
  RunSeconds(0.6);
  EXPECT_EQ(Clicker::extraClicks, 2);
  EXPECT_FALSE(Shown(row->useButton));
  w->CloseWindow();
  // A day on, the stock's change shows the use button again.
  SetNow(kClickerNow + 86400);
  w = Open();
  stock->Add(kAdding, 1, false);
  RunFrames(1);
  EXPECT_TRUE(Shown(row->useButton));
}

TEST_F(FirstClickerTest, BuyingNeedsTheGemsAndTakesNothingWhenShort) {
  struct Case {
    int gems;
    bool buys;
  };
  // The price is 5: 4 gems is one short, 5 is just enough and leaves 0, 9 leaves 4.
  const Case cases[] = {{0, false}, {4, false}, {5, true}, {9, true}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    // A multiplier left from an earlier row would show the use button in place of the buy button,
    // and leftover gems would change what the row can afford, so both are emptied first.
    stock->Take(kMultiplier, stock->GetMaterialCount(kMultiplier));
    stock->Take(Stock::GEMS, stock->GetMaterialCount(Stock::GEMS));
    stock->Add(Stock::GEMS, c.gems, false);
    ClickerWindow* w = Open();
    auto* row = RowOf<ClickerImproveMultiple>(w, kMultiplier);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cost, 5);
    ASSERT_TRUE(Shown(row->buyButton));
    EXPECT_EQ(row->buyBttnSprite->spriteName(), c.buys ? "YellowBttn" : "GreyBttn");
    EXPECT_EQ(row->buyButton->GetComponent<eng::ui::WidgetCollider>()->enabled(), c.buys);
    row->Buy();  // also the call a tap would make, collider or not
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), c.buys ? c.gems - 5 : c.gems);
    EXPECT_EQ(stock->GetMaterialCount(kMultiplier), c.buys ? 1 : 0);
    EXPECT_EQ(Shown(row->useButton), c.buys) << "the stock's change turns the buy button into the use button";
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(FirstClickerTest, TheMultiplierRunsItsTimeOfPlayThenCoolsDown) {
  Load();
  // Three counted taps and roughly 12 s of play stay well inside this level, so neither its goal
  // nor its clock cuts the booster short.
  eng::Prefs::SetInt(Clicker::kLevelKey, 3);  // 50 taps in 50 s
  stock->Add(kMultiplier, 1, false);
  ClickerWindow* w = Open();
  auto* row = RowOf<ClickerImproveMultiple>(w, kMultiplier);
  ASSERT_TRUE(row);
  Tap(row->useButton, 0.1);
  // The stored time covers both phases: 10 s of effect and then 20 s of rest, 30 s after the clock
  // at use.
  EXPECT_EQ(eng::Prefs::GetInt(Clicker::kImproveResetKey), static_cast<int>(kClickerNow) + 10 + 20);
  RunSeconds(2);
  EXPECT_EQ(Clicker::multiplyer, 1) << "waits for the level to start";
  TapKeks(1);
  RunSeconds(1.5);
  EXPECT_EQ(Clicker::multiplyer, 1) << "the first second of play is still plain";
  RunSeconds(1);
  EXPECT_EQ(Clicker::multiplyer, 2);
  TapKeks(1);
  EXPECT_EQ(play->currClick, 3);
  // That makes about 12 s since the first tap, past the 10 s of effect and its late start, and
  // into the rest.
  RunSeconds(9.6);
  EXPECT_EQ(Clicker::multiplyer, 1) << "cooling down";
  EXPECT_FALSE(row->timerLabel->text().empty());
  w->CloseWindow();
  RunFrames(1);
  // Reopened during the cooldown: the rest of it counts down, at most restTime.
  w = Open();
  RunSeconds(1.1);
  EXPECT_GT(row->currentTime, 0);
  EXPECT_LE(row->currentTime, 20);
}

TEST_F(FirstClickerTest, StoredPictureOfTheWindowMidLevel) {
  Load();
  eng::Prefs::SetInt(Clicker::kLevelKey, 2);
  stock->Add(kAdding, 1, false);
  stock->Add(Stock::GEMS, 2, false);
  // Random is a shared hook, so the old function is kept and put back at the end. With the
  // midpoint in place of a draw, the values behind the picture no longer vary between runs.
  const auto draw = NewKeks::Random();
  NewKeks::Random() = [](float lo, float hi) { return (lo + hi) / 2; };
  Open();
  TapKeks(16);
  RunSeconds(3);
  ExpectFrameMatchesGolden("first_clicker_mid_level", 720, 1280);
  NewKeks::Random() = draw;
}

}  // namespace
}  // namespace sky::test
