// The story after the first big harvest, as a player reaches it through the pointer stream on the
// shipped game: the harvest quest's skip completes it, its reward window closes, the cutscene of its
// child plays and taps step it through to its close; then the strip holds the four kinds of quest in
// their places, and a tap on the target quest opens its window with its countdown.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>

#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "input/camera_control.h"
#include "playthrough_fixture.h"
#include "quests/dialogue_window.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "quests/target_quest_window.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class StoryInPlay : public PlaythroughTest {
 protected:
  static QuestScrollItem* StripItem(const std::string& id) {
    for (const auto& item : TopPanel::instance()->questScrollItems)
      if (item && item->QuestId == id) return item.get();
    return nullptr;
  }
  static int BubblesShown(const DialogueWindow* window) {
    return int(std::count_if(window->dialogueItems.begin(), window->dialogueItems.end(),
                             [](const DialogueItem* d) { return d->gameObject()->activeInHierarchy(); }));
  }
};

TEST_F(StoryInPlay, TheHarvestQuestsRewardThenItsCutsceneThenTheFourKindsOnTheStrip) {
  ASSERT_TRUE(StartGame());
  // A later session: the quests before the big harvest are done, the harvest quest is open.
  ASSERT_TRUE(RestartGame([] {
    json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
    json::object& quests = user.as_object()["quests"].as_object();
    for (const char* done : {"2", "4", "31", "14", "15"}) quests[done] = R"({"finish":1700000000,"missionAndCount":{"1":999999}})";
    quests["103"] = R"({"finish":0,"missionAndCount":{"1":0}})";
    user.as_object()["stock"].as_object()["5"] = 100;
    eng::Prefs::SetString("User", eng::json::serialize(user));
    eng::Prefs::Save();
  }));
  RunSeconds(2);
  WindowManager* wm = WindowManager::instance();
  QuestScrollItem* harvest = StripItem("103");
  ASSERT_NE(harvest, nullptr) << "the harvest quest is on the strip";
  Tap(ScreenOfWidget(harvest->gameObject()));
  RunSeconds(1);
  QuestWindow* window = wm->questWIndow();
  ASSERT_TRUE(window->isShown());
  ASSERT_EQ(window->init_questID, "103");
  Tap(ScreenOfWidget(window->locMissions.front()->buttonSkip));
  RunSeconds(1);
  EXPECT_FALSE(QuestManager::instance()->openQuests.ContainsKey("103"));

  DialogueWindow* cutscene = wm->dialogueWindow();
  ASSERT_NE(cutscene, nullptr);
  EXPECT_FALSE(cutscene->isShown()) << "the cutscene waits for the reward window";
  ASSERT_TRUE(TakeReward());
  TakeLevelUp();
  ASSERT_TRUE(RunUntil([&] { return cutscene->isShown(); }, 5)) << "then it plays";
  RunSeconds(1);
  EXPECT_EQ(BubblesShown(cutscene), 1);
  Tap(ScreenOfWidget(cutscene->gameObject()));
  RunSeconds(1);
  EXPECT_EQ(BubblesShown(cutscene), 2) << "the second replica beside the first";
  Shot("cutscene_two_bubbles");
  for (int tap = 2; tap <= 4; ++tap) {
    Tap(ScreenOfWidget(cutscene->gameObject()));
    RunSeconds(0.5);
    ASSERT_TRUE(cutscene->isShown()) << "replica " << tap + 1;
  }
  Tap(ScreenOfWidget(cutscene->gameObject()));
  RunSeconds(1);
  EXPECT_FALSE(cutscene->isShown()) << "the fifth tap closes it";
  EXPECT_TRUE(wm->openWindows.empty());

  // The strip: target, timer and narrative quests first, in that order, then the usual ones.
  struct Placed {
    float y;
    std::string id;
  };
  std::vector<Placed> placed;
  for (const char* id : {"3001", "2001", "3002", "3"}) {
    QuestScrollItem* item = StripItem(id);
    ASSERT_NE(item, nullptr) << id << " is on the strip";
    placed.push_back({item->gameObject()->localPosition().y, id});
  }
  for (std::size_t i = 1; i < placed.size(); ++i) EXPECT_GT(placed[i - 1].y, placed[i].y) << placed[i].id;
  Shot("strip_four_kinds");

  QuestScrollItem* targetItem = StripItem("3001");
  EXPECT_FALSE(targetItem->timeLabel->text().empty()) << "its countdown on the strip";
  // The strip holds more quests than it shows: a drag down brings its top into view.
  for (int drag = 0; drag < 4 && !targetItem->GetComponent<eng::ui::Widget>()->isVisible(); ++drag) {
    const eng::Vec2 from = ScreenOfWidget(StripItem("3")->gameObject());
    Drag(from, from + eng::Vec2{0, 220}, 10);
    RunSeconds(1);
  }
  ASSERT_TRUE(targetItem->GetComponent<eng::ui::Widget>()->isVisible()) << "the target quest shows on the strip";
  // A finger held on the strip does not move the island; the tap opens the quest's window.
  const CameraControl* camera = CameraControl::instance();
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->IsReplace());
  const eng::Vec2 at = ScreenOfWidget(targetItem->gameObject());
  Down(at);
  RunFrames(3);
  EXPECT_TRUE(camera->IsReplace()) << "held";
  Up(at);
  RunSeconds(1);
  TargetQuestWindow* target = wm->targetQuestWindow();
  ASSERT_TRUE(target->isShown()) << "a tap on the target quest opens its window";
  EXPECT_EQ(target->init_questID, "3001");
  EXPECT_EQ(target->locMissions.size(), 2u);
  EXPECT_FALSE(target->leftTimeLabel->text().empty());
  Shot("target_quest_window");
  target->CloseWindow();
}

}  // namespace
}  // namespace sky::test
