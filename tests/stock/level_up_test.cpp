// Experience raises the level through the player state and pays each level's bonus.
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock_fixture.h"
#include "support/level_up_shown.h"

namespace sky::test {
namespace {

// The stock's scene with a window registry, so that the level rise opens the real window.
class LevelUps : public StockTest {
 protected:
  void LoadIsland() {
    StockTest::LoadIsland();
    AddWindowRegistry();
  }
};

TEST_F(LevelUps, OneAddCrossingSeveralLevels) {
  struct Case {
    const char* name;
    int exp;
    int level, needExp, coins;
  };
  const Case cases[] = {
      {"below the next level", 9, 1, 10, 0},
      {"exactly the next level", 10, 2, 30, 100},
      {"two levels at once sum their coins", 35, 3, 70, 150},
      {"to the top of the table", 5000, 4, 1000000, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    stock->Add(Stock::EXP, c.exp, false);
    EXPECT_EQ(user->userLevel, c.level);
    EXPECT_EQ(user->needExp, c.needExp);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), c.coins);
    EXPECT_EQ(stock->GetMaterialCount(Stock::EXP), c.exp);  // experience is a running total
    EXPECT_EQ(ShownLevelUpWindow().shown, c.level > 1);
  }
}

TEST_F(LevelUps, TheWindowShowsTheFirstLevelsRewards) {
  LoadIsland();
  stock->Add(Stock::EXP, 35, false);
  const ShownLevelUp shown = ShownLevelUpWindow();
  EXPECT_EQ(shown.rewards, (std::map<int, int>{{3, 100}, {1001, 2}}));
  EXPECT_EQ(shown.share, (std::map<int, int>{{5, 1}}));
  EXPECT_EQ(stock->GetMaterialCount(1002), 1);
  EXPECT_EQ(stock->GetMaterialCount(5), 0);  // share bonuses are shown, not paid
  EXPECT_EQ(user->prevNeedExp, 30);
}

TEST_F(LevelUps, BonusesThatAreNoCountsAreSkippedWithALogLine) {
  LoadIsland();
  user->userLevel = 3;
  user->needExp = 70;
  stock->Add(Stock::EXP, 70, false);
  EXPECT_EQ(user->userLevel, 4);
  EXPECT_EQ(stock->GetMaterialCount(5), 3);
  EXPECT_EQ(stock->GetMaterialCount(3), 0);
  EXPECT_TRUE(Logged("\"x\" of level 3 is no count"));
  EXPECT_TRUE(Logged("\"3\" of level 3 is no count"));
}

TEST_F(LevelUps, ALevelsBonusOfExperienceIsPaidOnceAndCountsTowardTheNextLevel) {
  // Level 1 pays 5 experience, level 2 pays 40, level 3 none.
  config = R"({"storage": {"3": {"type": "Coins"}, "4": {"type": "Exp"}},
    "levels": [
      {"experience": 0},
      {"experience": 10, "bonus": {"4": "5", "3": "100"}},
      {"experience": 30, "bonus": {"4": "40", "3": "50"}},
      {"experience": 70, "bonus": {"3": "7"}},
      {"experience": 1000000}
    ]})";
  struct Case {
    const char* name;
    int exp;
    int level, needExp, held, coins;
  };
  const Case cases[] = {
      {"one level: its bonus stays below the next threshold", 10, 2, 30, 15, 100},
      {"the bonus raises the next level, whose bonus raises the one after", 25, 4, 1000000, 70, 157},
      {"below the first level nothing is paid", 9, 1, 10, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    int levels = 0;
    const eng::EventToken t = UserController::OnLevelGet().Add([&] { ++levels; });
    stock->Add(Stock::EXP, c.exp, false);
    UserController::OnLevelGet().Remove(t);
    EXPECT_EQ(user->userLevel, c.level);
    EXPECT_EQ(levels, c.level - 1) << "each level rises once";
    EXPECT_EQ(user->needExp, c.needExp);
    EXPECT_EQ(stock->GetMaterialCount(Stock::EXP), c.held);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), c.coins) << "each level's bonus is paid once";
    EXPECT_EQ(ShownLevelUpWindow().shown, c.level > 1);
  }
}

// Experience saturates at the largest count, which is also the figure past the table's end: the
// level-ups stop at the end of the table instead of going on for ever.
TEST_F(LevelUps, ExperienceAtTheLargestCountStopsAtTheTablesEnd) {
  LoadIsland();
  stock->Add(Stock::EXP, 2147483647, false);
  stock->Add(Stock::EXP, 10, false);
  EXPECT_EQ(stock->GetMaterialCount(Stock::EXP), 2147483647);
  EXPECT_EQ(user->userLevel, 5) << "one past the last figure, as far as the table goes";
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), 150) << "each level paid once";
}

TEST_F(LevelUps, EveryFormOfAddRaisesTheLevel) {
  LoadIsland();
  bool placed = false;
  stock->Add(Stock::EXP, 10, placed, false);
  EXPECT_TRUE(placed);
  EXPECT_EQ(user->userLevel, 2);
  stock->AddAll({{Stock::EXP, 20}});
  EXPECT_EQ(user->userLevel, 3);
}

}  // namespace
}  // namespace sky::test
