// The quest and offer strips and the bank bonus entry with its single countdown.
#include <gtest/gtest.h>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"
#include "quests/quest_manager.h"
#include "hud_fixture.h"
#include "save/user_controller.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"

namespace sky::test {
namespace {

// Loads an island HUD from a small JSON config, then feeds the top panel new quest and offer lists
// and reads back the entries it built. The fixture stores the config and the opened quests first,
// and LoadIsland brings them into the scene, so a case that needs other config or a running bonus
// sets it before loading. The level bonus hangs on a stored start time and the fixture's server
// time, and its cases follow the marks, the bank entry and the countdown together.
constexpr const char* kConfig = R"({
  "quests": {"10": {"type": "0", "dream": ["81"]}, "11": {"type": "0", "dream": [81, 5]},
             "12": {"type": "0", "dream": ["5", "81"]}, "13": {"type": "0", "dream": ["5"]},
             "14": {"type": "0", "dream": ["81"]}, "15": {"type": "0", "dream": ["81"]}},
  "sales": {"7": {"order": "5"}, "8": {"order": ""}, "9": {"order": "30"}},
  "money": [{"duration": 24, "enabled": 1, "date_from": 0, "date_to": 0, "clevel": 0}]
})";

// The open quests of a case, in opening order.
OpenQuests Opened(std::initializer_list<const char*> ids) {
  OpenQuests out;
  for (const char* id : ids) out.Set(id, QuestItemData());
  return out;
}

class Strips : public HudTest {
 protected:
  // These values are assigned after the base set-up, so they hold whatever the base puts there.
  // The quests are opened in a callback because they belong to the scene that is built later.
  void SetUp() override {
    HudTest::SetUp();
    config = kConfig;
    buildScene = [] { QuestManager::instance()->openQuests = Opened({"10", "11", "12", "13"}); };
  }
  std::vector<std::string> QuestNames() const {
    std::vector<std::string> out;
    for (auto& h : top->questScrollItems) out.push_back(h->gameObject()->name());
    return out;
  }
  // The bank bonus entry is a SaleScrollItem too, so it shows up here beside the offers. The
  // vector is a copy, which lets a caller destroy entries while looping over it.
  std::vector<SaleScrollItem*> Sales() const {
    std::vector<SaleScrollItem*> out;
    for (eng::GameObject* c : top->salesGrid->gameObject()->children())
      if (auto* s = c->GetComponent<SaleScrollItem>(); s) out.push_back(s);
    return out;
  }
};

TEST_F(Strips, FirstFillNamesEntriesDownFrom200WithoutTheNewMark) {
  int added = 0;
  LoadIsland();
  // Quest 13 is open as well but gets no entry: its dream list holds only 5, while the other three
  // hold 81, as a string or as a number.
  ASSERT_EQ(QuestNames(), (std::vector<std::string>{"200", "199", "198"}));
  for (auto& h : top->questScrollItems) EXPECT_FALSE(h->currentNewSprite->activeSelf());
  // Subscribed after the first fill, so the count covers only the entry that the next update adds.
  top->QuestItemAddEvent.Add([&](TopPanel*, const TopPanel::QuestEventArgs& e) {
    ++added;
    EXPECT_EQ(e.QuestID, "14");
  });
  top->UpdateQuestScroll(Opened({"10", "11", "12", "13", "14"}));
  ASSERT_EQ(QuestNames(), (std::vector<std::string>{"200", "199", "198", "197"}));
  EXPECT_TRUE(top->questScrollItems.back()->currentNewSprite->activeSelf());
  EXPECT_EQ(added, 1);
  // A closed quest leaves the strip; the names go on decreasing.
  top->UpdateQuestScroll(Opened({"11", "12", "14"}));
  EXPECT_EQ(QuestNames(), (std::vector<std::string>{"199", "198", "197"}));
}

TEST_F(Strips, QuestWithoutDreamListIsSkippedWithALogLine) {
  LoadIsland();
  // Quest 99 is not in the config. Leaving it out must not disturb the three entries already
  // there.
  top->UpdateQuestScroll(Opened({"10", "11", "12", "99"}));
  EXPECT_EQ(top->questScrollItems.size(), 3u);
  EXPECT_TRUE(Logged("quest 99 has no \"dream\" list"));
}

TEST_F(Strips, QuestStripScrollsOnlyWithMoreThanFourEntries) {
  LoadIsland();
  RunFrames(3);
  auto* sv = top->questsGrid->GetComponentInParent<eng::ui::ScrollView>();
  ASSERT_NE(sv, nullptr);
  EXPECT_FALSE(sv->enabled());
  // Three entries grow to five, as 14 and 15 join 10, 11 and 12.
  top->UpdateQuestScroll(Opened({"10", "11", "12", "14", "15"}));
  RunFrames(3);
  EXPECT_TRUE(sv->enabled());
}

TEST_F(Strips, FriendWorldLeavesTheQuestStripAlone) {
  LoadIsland();
  auto* app = eng::GameObject::Create("App")->AddComponent<App>();
  app->isFriendWorld = true;
  int added = 0;
  top->QuestItemAddEvent.Add([&](TopPanel*, const TopPanel::QuestEventArgs&) { ++added; });
  // At home this list would drop three entries and add one. Here both the strip and the event
  // count stay as they were.
  top->UpdateQuestScroll(Opened({"14"}));
  EXPECT_EQ(top->questScrollItems.size(), 3u);
  EXPECT_EQ(added, 0);
  app->isFriendWorld = false;
}

TEST_F(Strips, MissionEventsCarryTheEntryOnlyWhenThereIsOne) {
  LoadIsland();
  std::vector<std::string> items;
  top->MissionCompleteEvent.Add(
      [&](TopPanel*, const TopPanel::MissionEventArgs& e) { items.push_back(e.Item ? e.Item->name() : "none"); });
  TopPanel::MissionEventArgs e;
  e.QuestID = "11";
  top->missionsHandler(nullptr, e);
  // Quest 13 has no entry, and the expected list shows that no event is raised for it at all,
  // rather than one with a null Item.
  e.QuestID = "13";
  top->missionsHandler(nullptr, e);
  EXPECT_EQ(items, (std::vector<std::string>{"199"}));
}

TEST_F(Strips, OfferEntriesFollowTheRunningOffersAndTheBankEntryStays) {
  LoadIsland();
  top->UpdateSalesScroll(Offers({{"7", "sales"}, {"8", "sales"}, {"9", "sales"}}));
  std::map<std::string, int> order;
  // Keyed by sid, so the check does not depend on the order of creation. An empty order string
  // reads as 0.
  for (auto* s : Sales()) order[s->sid] = s->SortOrder;
  EXPECT_EQ(order, (std::map<std::string, int>{{"7", 5}, {"8", 0}, {"9", 30}}));
  // Higher sort order first.
  top->salesGrid->Reposition();
  auto list = top->salesGrid->GetChildList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front()->GetComponent<SaleScrollItem>()->sid, "9");

  eng::Prefs::SetInt("TimeWhenBonusLevelTake", static_cast<int>(serverTime - 100));
  top->CheckBonuseLevels();
  top->UpdateSalesScroll(Offers({{"9", "sales"}}));
  std::vector<std::string> left;
  for (auto* s : Sales()) left.push_back(s->sid + "/" + s->actType + "/" + std::to_string(s->SortOrder));
  // Offers 7 and 8 leave because the new list lacks them. The bank entry is not in that list
  // either, yet it stays, with sid -1 and sort order 20.
  EXPECT_EQ(left, (std::vector<std::string>{"9/sales/30", "-1/bankAction/20"}));
}

TEST_F(Strips, LevelBonusRunsItsDurationWithOneCountdown) {
  eng::Prefs::SetInt("TimeWhenBonusLevelTake", static_cast<int>(serverTime - 100));
  LoadIsland();
  EXPECT_TRUE(top->IsBigSaleStarted());
  // The end is counted from the stored start, not from the moment of loading.
  EXPECT_EQ(top->endTime, serverTime - 100 + 24 * 3600);
  // The countdown takes its first second as it starts.
  EXPECT_EQ(top->leftTime, 24 * 3600 - 100 - 1);
  EXPECT_TRUE(top->bankCoinsBonusMark->activeSelf());
  // A second check restarts the countdown instead of adding one: 3 seconds take 3, not 6.
  top->CheckBonuseLevels();
  ASSERT_EQ(Sales().size(), 1u);
  const int before = top->leftTime;
  RunSeconds(3.0);
  EXPECT_NEAR(top->leftTime, before - 3, 1);
  // A resume puts the countdown right from the server clock.
  clock->serverTime += 600;
  top->RefreshTime();
  // 86400 - 100 - 600 = 85700. The value is worked out anew from the clock, so the seconds already
  // counted down play no part.
  EXPECT_EQ(top->leftTime, 24 * 3600 - 700);
}

TEST_F(Strips, BonusEndsAndTakesItsMarksAndEntry) {
  // The 24 hours began long enough ago to leave 2 seconds, which the 3.5 seconds run below
  // outlast.
  eng::Prefs::SetInt("TimeWhenBonusLevelTake", static_cast<int>(serverTime - 24 * 3600 + 2));
  LoadIsland();
  ASSERT_TRUE(top->IsBigSaleStarted());
  RunSeconds(3.5);
  EXPECT_FALSE(top->IsBigSaleStarted());
  EXPECT_FALSE(top->bankCoinsBonusMark->activeSelf());
  // The marks are checked at once, the entry one frame later, which gives a deferred destroy time
  // to take it out of the grid.
  RunFrames(1);
  EXPECT_TRUE(Sales().empty());
  EXPECT_FALSE(top->bankTimerRunning());
}

TEST_F(Strips, NoBankEntryDuringTheTutorialButTheMarksShow) {
  eng::Prefs::SetInt("TimeWhenBonusLevelTake", static_cast<int>(serverTime - 100));
  LoadIsland();
  // Loading already added the bank entry, since the tutorial phase is set only afterwards. It is
  // removed by hand so that the next check has to decide about it again.
  for (auto* s : Sales()) eng::DestroyImmediate(s->gameObject());
  user->tutorialPhase = 2;
  top->CheckBonuseLevels();
  EXPECT_TRUE(Sales().empty());
  EXPECT_TRUE(top->bankGemsBonusMark->activeSelf());
}

TEST_F(Strips, DatedBonusNeedsTheLevelAndTheDates) {
  config = R"({"money": [{"duration": 24, "enabled": 0, "date_from": 1699999000, "date_to": 1700003600, "clevel": 5}]})";
  LoadIsland();
  EXPECT_FALSE(top->bankCoinsBonusMark->activeSelf());  // level 3 is below 5
  user->userLevel = 5;
  top->CheckBonuseLevels();
  EXPECT_TRUE(top->bankCoinsBonusMark->activeSelf());
  EXPECT_FALSE(top->IsBigSaleStarted());
  // The countdown runs to date_to, 3600 seconds away, and not for the 24 hours of the duration.
  // One second is taken at the start.
  EXPECT_EQ(top->leftTime, 3600 - 1);
  EXPECT_EQ(top->endTime, 1700003600);
}

}  // namespace
}  // namespace sky::test
