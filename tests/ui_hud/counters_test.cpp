// The top panel's counters: rolls, cut rolls, level-ups, badges and positions.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "hud_fixture.h"
#include "stock/stock.h"
#include "save/user_controller.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

std::vector<std::string> range(int first, int step, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(std::to_string(first + i * step));
  return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A count changed the way the stock tells the panel: set, then OnUpdate.
void setCount(int sid, int value) {
  Stock::instance()->SetStockValue(sid, value);
  Stock::OnUpdate().Invoke();
}

struct Roll {
  const char* what;
  int from, to;
  std::vector<std::string> shown;  // every text the label shows, the starting one first
};

class CounterRoll : public HudTest, public ::testing::WithParamInterface<Roll> {};
class Counters : public HudTest {};

TEST_P(CounterRoll, ShowsTheStepsThenTheCount) {
  const Roll& r = GetParam();
  coins = r.from;
  LoadIsland();
  setCount(Stock::COINS, r.to);
  EXPECT_EQ(Watch(top->coinsLabel->gameObject(), 3.0), r.shown) << r.what;
  EXPECT_TRUE(top->gams_cor.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, CounterRoll,
    ::testing::Values(
        // 41 steps of 25 (forty 0.05 additions stay below 2 in single precision), then the count.
        Roll{"big rise", 0, 1000, concat(concat({"0"}, range(25, 25, 41)), {"1000"})},
        // A change below the step count jumps after one frame.
        Roll{"small rise", 100, 130, {"100", "130"}},
        Roll{"small fall", 130, 100, {"130", "100"}},
        // Falls count down with the increment truncated toward zero: -1000/40 = -25.
        Roll{"big fall", 1000, 0, concat(concat({"1000"}, range(975, -25, 41)), {"0"})},
        // -45/40 truncates to -1.
        Roll{"fall of 45", 100, 55, concat(concat({"100"}, range(99, -1, 41)), {"55"})}));

TEST_F(Counters, SecondChangeCutsTheRollAndStartsFromTheStoredCount) {
  LoadIsland();
  setCount(Stock::COINS, 1000);
  auto first = Watch(top->coinsLabel->gameObject(), 0.3);
  ASSERT_GT(first.size(), 2u);
  setCount(Stock::COINS, 2000);
  auto second = Watch(top->coinsLabel->gameObject(), 3.0);
  // The new roll begins at 1000 (the count stored before), not at what the screen showed.
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second[1], "1025");
  EXPECT_EQ(second.back(), "2000");
  EXPECT_EQ(top->gams_cor.size(), 0u);
}

TEST_F(Counters, LevelUpRewritesTheExperienceLabelAtOnce) {
  experience = 60;
  LoadIsland();
  EXPECT_EQ(top->expLabel->text(), "60/100");
  EXPECT_FLOAT_EQ(top->expProgressBar->fillAmount(), 0.2f);
  user->needExp = 250;
  user->prevNeedExp = 100;
  setCount(Stock::EXP, 1060);
  EXPECT_EQ(top->expLabel->text(), "1060/250");
  EXPECT_EQ(Watch(top->expLabel->gameObject(), 3.0).back(), "1060/250");
}

TEST_F(Counters, WorkersAndLevelFollowEveryRefresh) {
  LoadIsland();
  EXPECT_EQ(top->furryLabel->text(), "2/2");
  EXPECT_EQ(top->userLevel->text(), "3");
  user->furryNumber = 3;
  user->userLevel = 4;
  top->Refresh();
  EXPECT_EQ(top->furryLabel->text(), "3/3");
  EXPECT_EQ(top->userLevel->text(), "4");
}

TEST_F(Counters, AchievementCounterAndPopup) {
  LoadIsland();
  top->CheckAchLabel(0);
  EXPECT_FALSE(top->achCountObj->activeSelf());
  // Too early after the scene loaded: only the counter.
  top->CheckAchLabel(1);
  EXPECT_TRUE(top->achCountObj->activeSelf());
  EXPECT_FALSE(top->getAchievementPanel->activeSelf());
  RunSeconds(2.1);
  top->CheckAchLabel(2);
  EXPECT_TRUE(top->getAchievementPanel->activeSelf());
  RunSeconds(0.6);
  EXPECT_TRUE(top->panelOpened);
  RunSeconds(5.0);
  EXPECT_FALSE(top->getAchievementPanel->activeSelf());
  EXPECT_FALSE(top->IsShowGetAchievmentRoutineRun);
  // With a window open only the counter changes.
  wm->openWindows.emplace_back(eng::GameObject::Create("Open"));
  top->CheckAchLabel(3);
  EXPECT_EQ(top->achLabel->text(), "3");
  EXPECT_FALSE(top->getAchievementPanel->activeSelf());
  wm->openWindows.clear();
}

TEST_F(Counters, FreeGuestActionMarkers) {
  LoadIsland();
  std::vector<eng::GameObject*> marks;
  for (int i = 0; i < 3; ++i) marks.push_back(eng::GameObject::Create("Mark" + std::to_string(i)));
  top->freeGusetsActions = marks;
  auto shown = [&] {
    std::string s;
    for (auto* m : marks) s += m->activeSelf() ? '1' : '0';
    return s;
  };
  struct Case {
    int n;
    const char* shown;
  };
  for (Case c : {Case{1, "100"}, Case{0, "000"}, Case{3, "111"}, Case{5, "111"}}) {
    stock->freeGuestFantasy = c.n;
    top->UpdateFreeGuestActions();
    EXPECT_EQ(shown(), c.shown) << c.n;
  }
}

TEST_F(Counters, PixelPositionOfOtherItemsFollowsTheIslandKind) {
  LoadIsland();
  top->stockPixelPos = {1, 0, 0};
  top->islandStockPixelPos = {2, 0, 0};
  top->coinsPixelPos = {3, 0, 0};
  EXPECT_EQ(top->GetPixelPosition(164).x, 1);
  EXPECT_EQ(top->GetPixelPosition(3).x, 3);
  user->isTreasureIsland = 1;
  EXPECT_EQ(top->GetPixelPosition(164).x, 2);
  EXPECT_EQ(top->GetPixelPosition(3).x, 3);
}

TEST_F(Counters, IconPositionsAreRecordedAfterASecond) {
  LoadIsland();
  EXPECT_EQ(top->GetPosition(3), (eng::Vec3{0, 0, 0}));
  RunSeconds(1.1);
  EXPECT_NE(top->GetPixelPosition(3), (eng::Vec3{0, 0, 0}));
  EXPECT_NE(top->GetPixelPosition(3), top->GetPixelPosition(5));
}

}  // namespace
}  // namespace sky::test
