// The daily quest window: the stage view (its marker, rows, reward and countdown) and the day-done
// view, what it refuses to open for, a reopening after a close-all, the rows' pictures and help,
// and both views as a player sees them.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "quest_fixture.h"
#include "quests/daily_quest_manager.h"
#include "quests/daily_quest_sample.h"
#include "quests/daily_quest_window.h"
#include "quests/daily_sender.h"
#include "shop/unique_shop_window.h"
#include "support/golden.h"
#include "ui/hold_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// The text starts with a comma because it is spliced in after items that are already listed. Item
// 70 has no preview of its own, only the output 21, so a row for it must take its picture from
// "bread". Item 80 has no preview at all and leaves its row's picture empty.
const std::string kWindowItems = R"(,
    "11": {"type": "Material", "preview": "wheat"}, "21": {"type": "Material", "preview": "bread"},
    "31": {"type": "Material", "preview": "eggs"}, "2023": {"type": "Material", "preview": "royal_coin"},
    "70": {"type": "Etherplant", "outs": {"21": "1"}},
    "80": {"type": "Decor", "visible": "0"})";

// Stage 1 has missions, while 2 and 3 have empty lists, so a test that looks at the rows of a
// later stage has to fill in that stage's data first. The optional "map" comes in three forms:
// null in a, absent in b and a list in c.
const std::string kWindowDaily = R"(, "daylics": {
  "1": {"count": "3", "bonus": {"3": "150", "2023": "3"}, "missions": {
    "a": {"controller": "field", "event": "harvest", "target": [11], "need": "30", "bonus": {"3": "30"},
          "description": "daily:a", "find": 1, "map": null, "levelStart": "1", "levelFinish": "99"},
    "b": {"controller": "fplant", "event": "storage", "target": [70], "need": "5", "bonus": {"3": "20", "31": "2"},
          "description": "daily:b", "find": 1, "levelStart": "1", "levelFinish": "99"},
    "c": {"controller": "decor", "event": "instance", "target": [80], "need": "1", "bonus": {"3": "10"},
          "description": "daily:c", "find": 1, "map": [80], "levelStart": "1", "levelFinish": "99"}}},
  "2": {"count": "3", "missions": {}}, "3": {"count": "3", "missions": {}}
})";

class DailyWindow : public QuestTest {
 protected:
  DailyWindow() : QuestTest("", "{}", kWindowItems, kWindowDaily) {}
  void SetUp() override {
    QuestTest::SetUp();
    // The tests compare the shown texts with these strings, so a changed entry here needs the same
    // change in the expectations and may alter the stored pictures.
    Lang::SetTable({{"flash:1467875850598", "Daily quests"}, {"flash:1467875894668", "Stage"},
                    {"flash:1467875910787", "Complete every mission to win the grand prize:"},
                    {"flash:1467212025537", "King's shop"},
                    {"flash:1467875937457", "Royal coins buy rare decorations in the King's shop."},
                    {"flash:1382952380298", "OK"}, {"flash:1382952380000", "Rewards"},
                    {"flash:1467278211618", "Every quest of the day is done! New ones arrive at midnight."},
                    {"daylics:1:description", "The King has three stages of small tasks for you every day."},
                    {"daily:a", "Harvest 30 crops"}, {"daily:b", "Gather 5 loaves"}, {"daily:c", "Put up a statue"}},
                   "en");
    LoadWithQuests({});
    // Built before a window opens, so that preview names such as "wheat" can be found when the
    // rows ask for their pictures.
    auto* sprites = eng::GameObject::Create("Sprites")->AddComponent<MaterialSpriteManager>();
    sprites->materialsSprites = {"Materials/*"};
    sprites->BuildTables();
    eng::GameObject::Create("Timer")->AddComponent<Timer>();  // the countdown's tick
    daily = DailyQuestManager::instance();
    window = DailyQuestWindow::instance();
    ASSERT_NE(window, nullptr);
  }
  // Sets the manager's state directly instead of drawing, so a test picks the missions, their
  // order and their counts, including states no draw would give, such as stage 5.
  void Stage(int stage, std::vector<std::pair<std::string, int>> missions) {
    daily->stage = stage;
    daily->dailyQuests = std::move(missions);
  }
  // dataToClear also holds the stage's reward icons, so the rows are told apart by their
  // component, and null entries are skipped. The rows come back in the order of that list.
  std::vector<DailyQuestItem*> Rows() const {
    std::vector<DailyQuestItem*> out;
    for (eng::GameObject* go : window->dataToClear)
      if (auto* row = go ? go->GetComponent<DailyQuestItem>() : nullptr) out.push_back(row);
    return out;
  }
  std::vector<bool> Markers() const {
    std::vector<bool> out;
    for (eng::GameObject* a : window->stageArrows) out.push_back(a->activeSelf());
    return out;
  }
  DailyQuestManager* daily = nullptr;
  DailyQuestWindow* window = nullptr;
};

// Stage 0 is given three missions and still must not open, and stage 4 opens with none, so it is
// the stage number that decides and not whether missions are present.
TEST_F(DailyWindow, OpensOnlyForARunningStageOrAFinishedDay) {
  struct Case {
    int stage;
    bool opens, full;
    float height;
  } cases[] = {{0, false, false, 0}, {1, true, true, 656}, {3, true, true, 656}, {4, true, false, 480}, {5, false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Stage(c.stage, c.stage < 4 ? std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 0}, {"c", 0}}
                               : std::vector<std::pair<std::string, int>>{});
    daily->OpenDailyWindow();
    EXPECT_EQ(window->isShown(), c.opens);
    // A refused opening leaves nothing to measure and nothing to close.
    if (!c.opens) continue;
    EXPECT_EQ(window->full->activeSelf(), c.full);
    EXPECT_EQ(window->empty->activeSelf(), !c.full);
    EXPECT_FLOAT_EQ(window->back->height(), c.height);
    EXPECT_FLOAT_EQ(window->back->width(), 558);
    // Stage 4 comes right after stage 3, so its count of 0 also shows that the three rows of the
    // opening before are no longer listed.
    EXPECT_EQ(Rows().size(), c.full ? 3u : 0u);
    if (!c.full) EXPECT_EQ(window->emptyLabel->text(), "Every quest of the day is done! New ones arrive at midnight.");
    // Without this, the stage 5 case would find the window still open from stage 4 and could not
    // tell a refusal from an opening.
    window->CloseWindow();
    EXPECT_FALSE(window->isShown());
  }
}

TEST_F(DailyWindow, TheStageViewShowsItsMarkerRowsRewardAndTheTimeToMidnight) {
  // The missions are deliberately out of the data's order: the rows must follow the manager's
  // list, b, a, c. The counts give one finished mission (5 of 5), one part done (12 of 30) and one
  // untouched (0 of 1).
  Stage(2, {{"b", 5}, {"a", 12}, {"c", 0}});
  // The fixture's stage 2 has no missions or bonus, so it borrows those of stage 1. The ids a, b
  // and c can then be looked up while the marker under test is the middle one.
  daily->dailyQuestsData.as_object()["2"] = daily->dailyQuestsData.at("1");
  daily->OpenDailyWindow();
  ASSERT_TRUE(window->isShown());
  EXPECT_EQ(Markers(), (std::vector<bool>{false, true, false}));
  const std::vector<DailyQuestItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // help lists the item ids the row hands to its help. Mission a has a null map and b has none, so
  // both fall back on their targets, 11 and 70; for c the map and the target are both 80.
  struct Row {
    std::string qId, progress, description, picture;
    bool done;
    std::vector<int> help;
  } expected[] = {
      {"b", "5/5", "Gather 5 loaves", "bread", true, {70}},
      {"a", "12/30", "Harvest 30 crops", "wheat", false, {11}},
      {"c", "0/1", "Put up a statue", "", false, {80}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].qId);
    EXPECT_EQ(rows[i]->qId, expected[i].qId);
    EXPECT_EQ(rows[i]->itemNeedHave->text(), expected[i].progress);
    EXPECT_EQ(rows[i]->description->text(), expected[i].description);
    EXPECT_EQ(rows[i]->rewardLabel->text(), "Rewards");
    EXPECT_EQ(rows[i]->sprite->spriteName(), expected[i].picture) << "an Etherplant shows its first output";
    EXPECT_EQ(rows[i]->complete->activeSelf(), expected[i].done);
    // The finished mark and the reward take turns: exactly one of them is active in each row.
    EXPECT_EQ(rows[i]->reward->activeSelf(), !expected[i].done);
    EXPECT_EQ(rows[i]->tweenUnitSid, expected[i].help);
  }
  // The stage's reward: one icon per item.
  int icons = 0;
  // Each comparison adds 0 or 1. The stage bonus names two items, 3 and 2023, which gives two
  // icons; the rows hang under another parent and add nothing.
  for (eng::GameObject* go : window->dataToClear) icons += go->parent() == window->rewardGrid;
  EXPECT_EQ(icons, 2);
  // kNow is 1800000000: 08:00 UTC, 16 hours before midnight.
  EXPECT_EQ(window->leftTime, 57600);
  EXPECT_EQ(window->time->text(), "16:00:00");
  RunFrames(1);  // the texts it sets when it first starts
  EXPECT_EQ(window->titleLabel->text(), "Daily quests");
  EXPECT_EQ(window->stageLabel.at(2)->text(), "Stage");
}

TEST_F(DailyWindow, TheCountdownGoesOneSecondASecondAndStopsAtZero) {
  Stage(1, {{"a", 0}, {"b", 0}, {"c", 0}});
  daily->OpenDailyWindow();
  // The extra 0.05 seconds puts the check safely past the third tick and well before the fourth:
  // 57600 - 3 = 57597 seconds, which reads 15:59:57.
  RunSeconds(3.05);
  EXPECT_EQ(window->time->text(), "15:59:57");
  // One second is left and two ticks follow: the first brings it to 0 and the second has to leave
  // it there.
  window->leftTime = 1;
  RunSeconds(2.05);
  EXPECT_EQ(window->time->text(), "00:00:00") << "never a time below zero";
  window->CloseWindow();
  const std::string shown = window->time->text();
  RunSeconds(2.05);
  EXPECT_EQ(window->time->text(), shown) << "a closed window does not tick";
}

// The first opening's rows and its countdown must both be gone by the second one. A leftover row
// would show in the counts, and a leftover countdown in the time lost per second.
TEST_F(DailyWindow, AReopeningAfterACloseAllShowsEachRowOnce) {
  Stage(1, {{"a", 0}, {"b", 0}, {"c", 0}});
  daily->OpenDailyWindow();
  ASSERT_TRUE(window->isShown());
  window->CloseWindowsCascade();  // another window's close-all
  daily->OpenDailyWindow();
  RunFrames(2);
  EXPECT_EQ(Rows().size(), 3u);
  // The grid is counted as well as dataToClear, since a row dropped from the list but still in the
  // grid would be on screen all the same.
  EXPECT_EQ(window->missionGrid->children().size(), 4u) << "three rows and the inactive template";
  const std::string before = window->time->text();
  RunSeconds(1.05);
  EXPECT_NE(window->time->text(), before);
  // Two countdowns running side by side would have left 57598 here.
  EXPECT_EQ(window->leftTime, 57600 - 1) << "one tick a second, not two";
}

TEST_F(DailyWindow, HelpForAnItemNothingMakesAndTheShopDoesNotSellOpensTheOneButtonNotice) {
  Stage(1, {{"a", 0}, {"b", 0}, {"c", 0}});
  daily->OpenDailyWindow();
  // The third row is mission c, whose item 80 is a Decor marked as not visible and made by none of
  // the fixture's items.
  DailyQuestItem* statue = Rows().at(2);
  statue->Help();
  EXPECT_FALSE(window->isShown()) << "the help closes the window";
  HoldWindow* notice = wm->holdWindow();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isShown());
}

TEST_F(DailyWindow, TheShopButtonOpensTheKingsShopInRoyalCoins) {
  Stage(1, {{"a", 0}, {"b", 0}, {"c", 0}});
  daily->OpenDailyWindow();
  window->OpenKingShopWindow();
  auto* shop = wm->GetTyped<UniqueShopWindow>("UniqueShopWindow");
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->isShown());
  // 2023 is the royal coin of the fixture's items, so the shop has to open on the goods priced in
  // it.
  EXPECT_EQ(shop->costSid, 2023);
}

// Each case builds its own herald, checks whether he carries a mark, then sets the island and
// placement flags and sends one click.
TEST_F(DailyWindow, TheHeraldAndHisMarkOpenTheWindowExceptInPlacementAndOnAFriendsIsland) {
  App* app = App::instance();
  ASSERT_NE(app, nullptr);
  // mark and opens are separate expectations. In placement or on a friend's island he has his mark
  // and yet a click opens nothing, while on a finished day he has none and a click on him opens
  // the window.
  struct Case {
    const char* what;
    int stage;
    bool friendWorld, placing, onMark;
    bool mark, opens;
  } cases[] = {
      {"a click on him", 1, false, false, false, true, true},
      {"a click on his mark", 2, false, false, true, true, true},
      {"his mark while a unit is being placed", 3, false, true, true, true, false},
      {"a friend's island: the guest tap", 1, true, false, false, true, false},
      {"the day done: no mark, the day-done view", 4, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage(c.stage, c.stage < 4 ? std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 0}, {"c", 0}}
                               : std::vector<std::pair<std::string, int>>{});
    eng::GameObject* go = eng::GameObject::Create("DailyQuest(Clone)");
    // The mark hangs under the herald and inherits his mirroring, so its own x scale must be
    // negative too: -1 times a negative number is above 0, which is what the check below asks for.
    go->setLocalScale({-1, 1, 1});  // facing left
    go->AddComponent<SpriteRenderer>()->bounds = {-0.18f, -0.16f, 0.36f, 0.6f};
    go->AddComponent<Replace>();
    // Added last, so the renderer with its bounds and the Replace are already on the object when
    // the sender starts in the next frame.
    auto* herald = go->AddComponent<DailySender>();
    RunFrames(1);
    // An assertion that stops the test, because the lines below follow the pointer whenever a mark
    // is expected.
    ASSERT_EQ(bool(herald->material), c.mark);
    if (c.mark)
      EXPECT_GT(herald->material->localScale().x * go->localScale().x, 0) << "a mirrored herald's mark reads the right way";
    // The flags are set only after the mark was made, so these cases test what a click does and
    // not whether a mark appears.
    app->isFriendWorld = c.friendWorld;
    app->replaceMode = c.placing;
    if (c.onMark) herald->material->GetComponent<DailyQuestSample>()->MouseUp();
    else herald->Clicked();
    RunFrames(1);
    EXPECT_EQ(window->isShown(), c.opens);
    if (window->isShown()) window->CloseWindow();
    // The App outlives a case, so its flags go back to false, and the herald is destroyed with a
    // frame to take effect. Otherwise the next case would start with this one's state.
    app->isFriendWorld = app->replaceMode = false;
    eng::Destroy(go);
    RunFrames(1);
  }
}

TEST_F(DailyWindow, TheDaysEndTakesTheMarkAwayAndAStageThatFellToZeroOpensNothing) {
  Stage(3, {{"a", 0}, {"b", 0}, {"c", 0}});
  eng::GameObject* go = eng::GameObject::Create("DailyQuest(Clone)");
  go->AddComponent<SpriteRenderer>()->bounds = {-0.18f, -0.16f, 0.36f, 0.6f};
  go->AddComponent<Replace>();
  auto* herald = go->AddComponent<DailySender>();
  RunFrames(1);
  ASSERT_TRUE(herald->material);
  // Only the number changes and no event is raised, so nothing tells the herald to drop his mark.
  // The click itself must notice that there is no stage to show.
  daily->stage = 0;  // the next stage could not be drawn
  herald->Clicked();
  EXPECT_FALSE(window->isShown());
  EXPECT_TRUE(herald->material) << "the mark stays";
  daily->stage = 4;
  // Raised by hand in place of a real last mission. The stage is set to 4 first, so whoever hears
  // the event already sees the finished day.
  daily->OnDailyComplete();
  RunFrames(1);
  EXPECT_FALSE(herald->material);
  herald->Clicked();
  EXPECT_TRUE(window->isShown()) << "the day-done view";
}

// The parameter is the stage number: 1 gives the view with rows and 4 the day-done view.
class DailyWindowPictures : public DailyWindow, public ::testing::WithParamInterface<int> {};

TEST_P(DailyWindowPictures, MatchTheStoredPicture) {
  // The three counts put a part-done, a finished and an untouched row into a single picture.
  Stage(GetParam(), GetParam() == 4 ? std::vector<std::pair<std::string, int>>{}
                                    : std::vector<std::pair<std::string, int>>{{"a", 12}, {"b", 5}, {"c", 0}});
  daily->OpenDailyWindow();
  // Gives the window time for the texts it sets on its first start. The countdown moves during
  // this second, so another duration could change the picture.
  RunSeconds(1);
  ExpectFrameMatchesGolden(GetParam() == 4 ? "daily_quest_window_day_done" : "daily_quest_window_stage", 720, 1280);
}

// The function turns the parameter into the end of the test's name, so a failure reads Stage or
// DayDone instead of an index. The names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Quests, DailyWindowPictures, ::testing::Values(1, 4),
                         [](const auto& info) { return info.param == 4 ? std::string("DayDone") : std::string("Stage"); });

}  // namespace
}  // namespace sky::test
