// The farm contest's two rewards windows: the tier the player's place reaches highlighted and pulsing
// with the bar at its share, the golden label on the last tier, the tabs; and after the end the
// final rows by place (golden label for places 1 to 10, the consolation picture below every tier,
// nothing for no place), the big picture of the best-placed category, a failed "getreward" showing
// the rows of the known places and granting nothing, a second reply keeping the rows; and both
// windows against their stored pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/farm_contest_manager.h"
#include "events/farm_contest_windows.h"
#include "farm_contest_fixture.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class FarmContestRewardWindows : public FarmContestTest {
 protected:
  // The stored place of category number CATEGORY (from 1), through a "getplayerinfo" reply.
  void Place(int category, int place) {
    contest->statistic->WebRequestPost_RequestCompletePlayerInfo(
        Reply(R"({"place": )" + std::to_string(place) + R"(, "mID": )" + std::to_string(category) +
              R"(, "info": {"points": 5}})"));
  }
  FarmContestRewardsWindow* Rewards() { return dynamic_cast<FarmContestRewardsWindow*>(contest->currentOpenWindow.get()); }
  FarmContestFinalRewardWindow* Final() {
    return dynamic_cast<FarmContestFinalRewardWindow*>(contest->currentOpenWindow.get());
  }
  static bool Shown(eng::GameObject* go) { return go && go->activeSelf(); }
};

TEST_F(FarmContestRewardWindows, TheTierThePlaceReachesIsHighlightedWithTheBarAtItsShare) {
  const struct {
    int place;  // 0: none stored
    int highlighted;  // -1: none
    float bar;
  } cases[] = {{10, 2, 1.f}, {50, 1, .5f}, {100, 0, 0.f}, {101, -1, 0.f}, {0, -1, 0.f}};
  Start();
  LogIn();
  for (const auto& c : cases) {
    SCOPED_TRACE("place " + std::to_string(c.place));
    contest->OpenRewardWindow();
    FarmContestRewardsWindow* w = Rewards();
    ASSERT_NE(w, nullptr);
    // A place is stored only with points: none (category 1 without points) clears it.
    contest->statistic->WebRequestPost_RequestCompletePlayerInfo(
        Reply(R"({"place": )" + std::to_string(c.place ? c.place : 1) + R"(, "mID": 1, "info": {"points": )" +
              (c.place ? "5" : "0") + "}}"));
    ASSERT_EQ(w->rewardItems.size(), 3u) << "tiers 100, 50 and 10";
    EXPECT_EQ(w->rewardItems[0]->topLabel->text(), "Places 1 to 100");
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Shown(w->rewardItems[std::size_t(k)]->outLineSprite), k == c.highlighted) << "tier " << k;
      EXPECT_EQ(w->rewardItems[std::size_t(k)]->Pulsing(), k == c.highlighted) << "tier " << k;
      EXPECT_EQ(Shown(w->rewardItems[std::size_t(k)]->goldLableSprite), k == 2) << "the last tier is golden";
    }
    EXPECT_FLOAT_EQ(w->progressBar->fillAmount(), c.bar);
    w->CloseWindow();
  }
}

TEST_F(FarmContestRewardWindows, ATabShowsItsCategoryAndTheSameTabDoesNothing) {
  Start();
  LogIn();
  contest->OpenRewardWindow();
  FarmContestRewardsWindow* w = Rewards();
  ASSERT_NE(w, nullptr);
  Place(1, 10);
  Place(2, 60);
  EXPECT_EQ(w->currentCategoryIndex, 0);
  EXPECT_EQ(w->categoriesBookmarks[0]->depth(), 3);
  TapWidget(w->categoriesBookmarks[1]->gameObject());
  EXPECT_EQ(w->currentCategoryIndex, 1);
  EXPECT_EQ(w->categoriesBookmarks[1]->depth(), 3);
  EXPECT_EQ(w->categoriesBookmarks[0]->depth(), 2);
  EXPECT_FALSE(Shown(w->rewardItems[2]->outLineSprite));
  EXPECT_TRUE(Shown(w->rewardItems[0]->outLineSprite)) << "place 60 reaches the widest tier";
  w->OpenCategoryByIndex("1");
  EXPECT_EQ(w->currentCategoryIndex, 1);
  Place(1, 10);
  RunSeconds(0.6);
  w->OpenCategoryByIndex("0");
  EXPECT_TRUE(Shown(w->rewardItems[2]->outLineSprite));
  ExpectFrameMatchesGolden("farm_contest_rewards_window", 720, 1280);
}

class FarmContestFinalWindow : public FarmContestRewardWindows {
 protected:
  void SetUp() override {
    FarmContestRewardWindows::SetUp();
    Start(5, kContestEnd + 10);
    LogIn();
  }
  // The final window with places by category (0: none) and the "getreward" reply (empty: failed).
  FarmContestFinalRewardWindow* Open(const std::vector<int>& places, const std::string& reward) {
    for (std::size_t c = 0; c < places.size(); ++c)
      if (places[c]) Place(int(c) + 1, places[c]);
    if (!contest->fullModel) contest->CreateFullModel();
    contest->OpenFinalRewardWindow();
    FarmContestFinalRewardWindow* w = Final();
    EXPECT_NE(w, nullptr);
    contest->statistic->WebRequestPost_RequestCompleteGetReward(reward.empty() ? "ERROR" : Reply(reward));
    return w;
  }
};

TEST_F(FarmContestFinalWindow, RowsByPlaceAndTheBigPictureOfTheBestCategory) {
  const int coins = stock->GetMaterialCount(3);
  FarmContestFinalRewardWindow* w =
      Open({11, 0, 300}, R"({"result": {"1": {"place": 11, "reward": {"3": 300}}}})");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->rewardItems.size(), 3u);
  const auto* r0 = w->rewardItems[0];
  EXPECT_EQ(r0->placeInTop->text(), "11");
  EXPECT_FALSE(Shown(r0->goldenLableGO)) << "place 11";
  EXPECT_TRUE(Shown(r0->shineGO));
  const auto* r1 = w->rewardItems[1];
  EXPECT_FALSE(Shown(r1->placeInTop->gameObject()->parent())) << "no place";
  EXPECT_FALSE(Shown(r1->shineGO));
  EXPECT_FALSE(r1->spriteForLoad);
  const auto* r2 = w->rewardItems[2];
  EXPECT_TRUE(Shown(r2->shineGO)) << "below every tier: the consolation";
  EXPECT_EQ(r2->itemSprite->path(), "BigSprites/FarmContest/bomjprize");
  EXPECT_EQ(r2->rewardDescription->text(), "");
  EXPECT_EQ(w->bSSprite->path(), "BigSprites/FarmContest/FarmContestFuri1") << "the best place is category 1's";
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 300);

  // A second reply while it shows: the rows stay, nothing is granted again.
  contest->statistic->WebRequestPost_RequestCompleteGetReward(Reply(R"({"result": {"1": {"place": 11, "reward": {"3": 300}}}})"));
  EXPECT_EQ(w->rewardItems.size(), 3u);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 300);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("farm_contest_final_window", 720, 1280);
}

TEST_F(FarmContestFinalWindow, TheBigPictureIsTheBestPlacedCategorys) {
  FarmContestFinalRewardWindow* w = Open({12, 0, 3}, R"({"result": {}})");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->bSSprite->path(), "BigSprites/FarmContest/FarmContestFuri3");
}

TEST_F(FarmContestFinalWindow, OnATieTheFirstCategoryGivesTheBigPicture) {
  FarmContestFinalRewardWindow* w = Open({5, 5, 9}, R"({"result": {}})");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->bSSprite->path(), "BigSprites/FarmContest/FarmContestFuri1");
}

TEST_F(FarmContestFinalWindow, WithoutAnyPlaceThereIsNoBigPicture) {
  FarmContestFinalRewardWindow* w = Open({0, 0, 0}, R"({"result": {}})");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->spriteForLoad);
  for (const FarmContestFinalRewardWindowItem* r : w->rewardItems) EXPECT_FALSE(r->spriteForLoad);
}

TEST_F(FarmContestFinalWindow, AGoldenLabelForPlacesOneToTenAndAFailedRewardGrantsNothing) {
  const int coins = stock->GetMaterialCount(3), gems = stock->GetMaterialCount(5);
  FarmContestFinalRewardWindow* w = Open({10, 11, 0}, "");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->rewardItems.size(), 3u) << "the rows of the places known";
  EXPECT_TRUE(Shown(w->rewardItems[0]->goldenLableGO)) << "place 10";
  EXPECT_FALSE(Shown(w->rewardItems[1]->goldenLableGO)) << "place 11";
  EXPECT_EQ(w->rewardItems[0]->itemSprite->path(), "BigSprites/FarmContest/FarmContestCup");
  EXPECT_EQ(stock->GetMaterialCount(3), coins);
  EXPECT_EQ(stock->GetMaterialCount(5), gems);
}

}  // namespace
}  // namespace sky::test
