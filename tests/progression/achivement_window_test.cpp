// The achievements window: the list's order, the stars, the mission and bar of each entry, the
// total, and the collect with its payment, flying texts, HUD counter and star burst.
#include <gtest/gtest.h>

#include <algorithm>

#include "collections_fixture.h"
#include "core/lang.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "progression/achivement_manager.h"
#include "progression/achivement_window.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// The tests work on achievements 2, 11, 12, 13 and 14, whose three stages each make up the total
// of 15 that the window shows.
class AchievementsWindow : public CollectionsTest {
 protected:
  void SetUp() override {
    CollectionsTest::SetUp();
    LoadIsland();
  }
  // Writes straight into the manager's record, without a report or a recount, so the tests call it
  // before Open() and the window is filled from these values. A failed assert here leaves only
  // this helper, not the test that called it.
  static void Set(int id, int stage, int count) {
    AchivementItemData* p = AchivementManager::instance()->Find(id);
    ASSERT_NE(p, nullptr);
    p->stage = stage;
    p->count = count;
  }
  // The 0.6 seconds let the window slide in. Before that its buttons may not answer a tap, as the
  // close button test shows.
  AchivementWindow* Open() {
    window_services::OpenAchievementsWindow();
    RunFrames(3);
    RunSeconds(0.6);
    return wm->achivementWindow();
  }
  static std::vector<int> Order(const AchivementWindow* w) {
    std::vector<int> ids;
    for (const AchivementItem* item : w->listed()) ids.push_back(item->id);
    return ids;
  }
  // The floating texts under the top panel.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    // The HUD has other labels too, so a child counts only when its first label, active or not,
    // begins with '+'. The result follows the order of the children, which puts the older text
    // first.
    for (eng::GameObject* child : hud->gameObject()->children())
      if (auto* l = child->GetComponentInChildren<eng::ui::Label>(true); l && !l->text().empty() && l->text()[0] == '+')
        out.push_back(l->text());
    return out;
  }
};

// 12 and 14 have reached the need of their current stage. 11 has all three stages collected, so
// its count of 100 gives it nothing more to collect and no place at the top.
TEST_F(AchievementsWindow, CollectableEntriesLeadTheListAndAFinishedOneIsSortedAsOpen) {
  Set(12, 0, 10);
  Set(14, 1, 25);
  Set(11, 3, 100);
  AchivementWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const std::vector<int> order = Order(w);
  ASSERT_EQ(order.size(), 5u);
  // Only the two leading places are compared; the order of the other three entries is left open.
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 2), (std::vector<int>{12, 14}));
  EXPECT_FALSE(w->achivementsItems[11]->isGetReward);
  EXPECT_EQ(w->completedAchivements, 2);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(eng::Prefs::GetInt(AchivementManager::kCountKey, -1), 2);
  EXPECT_EQ(w->countLabel->text(), "4/15") << "three stages of 11 and one of 14";
}

TEST_F(AchievementsWindow, AnEntryShowsItsStarsMissionBarAndReward) {
  struct Case {
    const char* name;
    int stage, count;
    int stars;
    std::string title, description, bar;
    float fill;
    bool collect;
    std::string reward;
  };
  // The needs of achievement 13 are 10, 20 and 30. The bar shows the count cut to the current
  // need: 25 of 10 reads 10/10, while 12 of 20 fills 0.6.
  const Case cases[] = {
      {"open", 0, 4, 0, "Thirteen", "", "4/10", 0.4f, false, "10"},
      {"a count above the need fills the bar", 0, 25, 0, "Thirteen", "", "10/10", 1.f, true, "10"},
      {"second stage", 1, 12, 1, "Thirteen", "", "12/20", 0.6f, false, "20"},
      {"third stage, its mission has no bonus", 2, 21, 2, "Thirteen last", "The last", "21/30", 0.7f, false, "21"},
      {"finished", 3, 40, 3, "Thirteen last", "", "30/30", 1.f, false, "21"},
      {"a negative stage reads as the first", -2, 4, 0, "Thirteen", "", "4/10", 0.4f, false, "10"},
      {"a stage past the missions shows the last one", 5, 40, 3, "Thirteen last", "", "30/30", 1.f, false, "21"},
  };
  AchivementWindow* w = Open();
  AchivementItem* item = w->achivementsItems[13];
  ASSERT_NE(item, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same entry is filled again for each case, so whatever one case switches on or moves must
    // be put back by the next. The finished case, for one, is followed by an open one.
    item->Initialization(13, {c.stage, c.count});
    int stars = 0;
    for (eng::GameObject* s : item->stars) stars += s->activeSelf();
    EXPECT_EQ(stars, c.stars);
    EXPECT_EQ(item->titleLabel->text(), c.title);
    EXPECT_EQ(item->descriptionLabel->text(), c.description);
    EXPECT_EQ(item->progressBarLabel->text(), c.bar);
    EXPECT_NEAR(item->progressBar->fillAmount(), c.fill, 1e-4);
    EXPECT_EQ(item->getRewardButton->activeSelf(), c.collect);
    EXPECT_EQ(item->isGetReward, c.collect);
    // A finished entry hides its reward block, so the text inside it is not compared.
    if (c.stage < 3) EXPECT_EQ(item->countLabel->text(), c.reward);
    const bool finished = c.stage >= 3;
    EXPECT_EQ(item->rewardLabel->gameObject()->parent()->activeSelf(), !finished);
    const eng::Vec3 bar = item->progressBar->gameObject()->parent()->localPosition();
    // With the reward hidden the bar stands at x 224; an entry still open must have it back at 0.
    EXPECT_EQ(bar.x, finished ? 224.f : 0.f);
  }
}

TEST_F(AchievementsWindow, CollectPaysTheBonusWithTextsHalfASecondApartAndRaisesTheStage) {
  Set(2, 0, 1);
  AchivementWindow* w = Open();
  EXPECT_EQ(hud->achCount, 1);
  AchivementItem* item = w->achivementsItems[2];
  ASSERT_TRUE(item->isGetReward);
  // Both amounts are read before the tap, so the test depends on the difference and not on what
  // the island starts with.
  const int coins = stock->GetMaterialCount(Stock::COINS), gems = stock->GetMaterialCount(Stock::GEMS);
  TapWidget(item->getRewardButton);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 100);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems + 2);
  // The stock is paid within the tap itself, while the texts need frames: the first shows after
  // one frame, the second only after the half second that follows.
  RunFrames(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"+100"}));
  RunSeconds(0.5);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"+100", "+2"}));
  // A count of 1 completes the first stage but not the second, so the collect leaves nothing to
  // take and the stored counter goes from 1 to 0.
  EXPECT_EQ(AchivementManager::instance()->Find(2)->stage, 1);
  EXPECT_FALSE(item->isGetReward);
  EXPECT_EQ(hud->achCount, 0) << "the last collectable stage hides the counter";
  EXPECT_EQ(eng::Prefs::GetInt(AchivementManager::kCountKey, -1), 0);
  EXPECT_EQ(w->countLabel->text(), "1/15");
}

TEST_F(AchievementsWindow, TwoStagesReachedAtOnceAreCollectedOneAfterTheOther) {
  // A count of 20 meets the first two needs of achievement 11 but not the third, so the HUD counts
  // 2 and falls by one with each collect.
  Set(11, 0, 20);
  AchivementWindow* w = Open();
  EXPECT_EQ(hud->achCount, 2);
  AchivementItem* item = w->achivementsItems[11];
  TapWidget(item->getRewardButton);
  EXPECT_EQ(AchivementManager::instance()->Find(11)->stage, 1);
  EXPECT_TRUE(item->isGetReward) << "the next stage is complete too";
  EXPECT_EQ(hud->achCount, 1);
  // No frame runs between the two taps, so the first collect must leave the button ready for the
  // next stage at once.
  TapWidget(item->getRewardButton);
  EXPECT_EQ(AchivementManager::instance()->Find(11)->stage, 2);
  EXPECT_FALSE(item->isGetReward);
  EXPECT_EQ(hud->achCount, 0);
}

TEST_F(AchievementsWindow, TheFirstStarBurstsAfterACollect) {
  // The collect raises stage 1 to 2, which makes the second star the new one; the burst still
  // plays on the first.
  Set(11, 1, 20);
  AchivementWindow* w = Open();
  AchivementItem* item = w->achivementsItems[11];
  TapWidget(item->getRewardButton);
  eng::GameObject* first = item->stars[0];
  ASSERT_TRUE(first->activeSelf());
  ASSERT_FALSE(first->children().empty());
  EXPECT_TRUE(first->children().front()->activeSelf()) << "the burst of the first star, not the newest";
  EXPECT_FALSE(item->stars[1]->children().front()->activeSelf());
  EXPECT_LT(first->localScale().x, 0.5f) << "it grows from nothing";
  RunSeconds(2.1);
  EXPECT_NEAR(first->localScale().x, 1.f, 1e-3);
}

TEST_F(AchievementsWindow, ACollectWithNoCompleteStagePaysNothing) {
  Set(12, 3, 100);
  Set(13, 0, 3);
  AchivementWindow* w = Open();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  // Calling the method directly goes past the hidden button, so CollectReward itself has to
  // refuse: 12 has no stage left, and 13 stands at 3 of the 10 it needs.
  w->achivementsItems[12]->CollectReward();
  w->achivementsItems[13]->CollectReward();
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins);
  EXPECT_EQ(AchivementManager::instance()->Find(12)->stage, 3);
  EXPECT_EQ(AchivementManager::instance()->Find(13)->stage, 0);
}

TEST_F(AchievementsWindow, TheCloseButtonAnswersOnceTheWindowHasSlidIn) {
  window_services::OpenAchievementsWindow();
  RunFrames(2);
  AchivementWindow* w = wm->achivementWindow();
  // Two frames after opening the window is still sliding, and the tap must be ignored rather than
  // kept for later.
  TapWidget(w->closeColliders.front());
  EXPECT_TRUE(w->isShown());
  RunSeconds(0.6);
  TapWidget(w->closeColliders.front());
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(window_services::NoWindowOpen());
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

class AchievementsPictures : public AchievementsWindow {
 protected:
  void SetUp() override {
    AchievementsWindow::SetUp();
    // The table is set after the base set-up so that the picture shows the English texts. If the
    // resource is missing, an empty table is used.
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
};

TEST_F(AchievementsPictures, ACollectableAndAFinishedEntry) {
  // 2 can be collected, 11 is finished, and 13 stands at 15 of 20 in its second stage, so the
  // picture holds all three looks of an entry.
  Set(2, 0, 1);
  Set(11, 3, 40);
  Set(13, 1, 15);
  Open();
  RunSeconds(1);
  ExpectFrameMatchesGolden("progression_achievements", 720, 1280);
}

}  // namespace
}  // namespace sky::test
