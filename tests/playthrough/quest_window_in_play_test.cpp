// The quest window as a player reaches it, through the pointer stream on the shipped game: a tap on
// a quest of the strip opens the window on it, a quick swipe goes to the next quest of the island,
// and a paid skip of the last open mission completes the quest: the gems go, the window hides, the
// reward window pays on its close, and the stored save holds the finish time.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/sprite.h"
#include "playthrough_fixture.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class QuestWindowInPlay : public PlaythroughTest {
 protected:
  static QuestScrollItem* StripItem(const std::string& id) {
    for (const auto& item : TopPanel::instance()->questScrollItems)
      if (item && item->QuestId == id) return item.get();
    return nullptr;
  }
  static std::int64_t StoredFinish(const std::string& id) {
    const json::value user = SavedUser();
    const json::value* text = eng::json::path(user, {"quests", id});
    const auto record = text && text->is_string() ? eng::json::parse(text->get_string()) : std::nullopt;
    return record ? eng::json::getInt64(*record, "finish") : -1;
  }
};

TEST_F(QuestWindowInPlay, AStripQuestOpensASwipeBrowsesAndASkipCompletesTheQuest) {
  ASSERT_TRUE(StartGame());
  // A later session: the first field quest is done and its two children are open.
  ASSERT_TRUE(RestartGame([] {
    json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
    json::object& quests = user.as_object()["quests"].as_object();
    quests["2"] = R"({"finish":1700000000,"missionAndCount":{"1":999999}})";
    quests["4"] = R"({"finish":0,"missionAndCount":{"1":0}})";
    quests["20"] = R"({"finish":0,"missionAndCount":{"1":0,"2":0}})";
    eng::Prefs::SetString("User", eng::json::serialize(user));
    eng::Prefs::Save();
  }));
  RunSeconds(2);
  QuestWindow* window = WindowManager::instance()->questWIndow();
  ASSERT_NE(window, nullptr);
  QuestScrollItem* item = StripItem("20");
  ASSERT_NE(item, nullptr) << "quest 20 is on the strip";
  ASSERT_NE(StripItem("4"), nullptr);

  Tap(ScreenOfWidget(item->gameObject()));
  RunSeconds(1);
  ASSERT_TRUE(window->isShown()) << "the tap opens the quest window";
  EXPECT_EQ(window->init_questID, "20");
  EXPECT_EQ(window->locMissions.size(), 2u);
  Shot("quest_window");

  // A quick swipe to the left, over the character, goes back to the quest before it.
  const eng::Vec2 from = ScreenOfWidget(window->characterSprite->gameObject());
  Drag(from, from + eng::Vec2{-150, 0}, 4);
  RunSeconds(1);
  ASSERT_EQ(window->init_questID, "4") << "the swipe browses";
  ASSERT_EQ(window->locMissions.size(), 1u);

  // Its one mission skipped for gems completes it.
  const int gems = Held(Stock::GEMS);
  const int price = window->locMissions.front()->skip;
  ASSERT_GE(gems, price);
  Tap(ScreenOfWidget(window->locMissions.front()->buttonSkip));
  RunSeconds(1);
  EXPECT_EQ(Held(Stock::GEMS), gems - price) << "the gems go";
  EXPECT_FALSE(window->isShown()) << "the completed quest's window hides";
  EXPECT_FALSE(QuestManager::instance()->openQuests.ContainsKey("4"));
  QuestRewardWindow* reward = WindowManager::instance()->questRewardWindow();
  ASSERT_TRUE(reward->isShown()) << "the reward window shows";
  const int coins = Held(Stock::COINS);
  ASSERT_TRUE(TakeReward());
  EXPECT_GT(Held(Stock::COINS), coins) << "paid on its close";
  EXPECT_GT(StoredFinish("4"), 1) << "the stored save holds the finish time";
}

}  // namespace
}  // namespace sky::test
