// The quests as a new player meets them, through the pointer stream: the tutorial's quests are done
// in the new player's save, so the first start opens what follows the last of them; sowing completes
// the next, whose reward outlives a quit with its window open and lifts the player to a quest's
// level; the harvest counts for the child quest; restarts keep every record.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

// The tutorial's quests, each the parent of the next.
const char* const kTutorialChain[] = {"90", "1",   "80", "91", "81", "82", "92", "83", "84",
                                      "97", "753", "95", "88", "89", "86", "94", "87", "96"};
constexpr const char* kTutorialRecord = R"({"finish":1700000000,"missionAndCount":{"1":1}})";

class QuestsInPlay : public PlaythroughTest {
 protected:
  QuestsInPlay() { keepShots_ = true; }
  // The frame as build/quests_in_play/NAME.png.
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "quests_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static std::vector<std::string> OpenQuests() {
    std::vector<std::string> out;
    for (const auto& [id, record] : QuestManager::instance()->openQuests) out.push_back(id);
    return out;
  }
  static std::vector<std::string> Strip() {
    std::vector<std::string> out;
    for (const auto& item : TopPanel::instance()->questScrollItems)
      if (item) out.push_back(item->QuestId);
    return out;
  }
  std::string Saved(const std::string& id) const {
    const std::string* text = uc->questData.Find(id);
    return text ? *text : "";
  }
  // The finish time of quest ID in the stored "User".
  static std::int64_t StoredFinish(const json::value& user, const std::string& id) {
    const json::value* text = eng::json::path(user, {"quests", id});
    const std::optional<json::value> record = text && text->is_string() ? eng::json::parse(text->get_string()) : std::nullopt;
    return record ? eng::json::getInt64(*record, "finish") : -1;
  }
  static std::map<int, int> Counts(const std::string& id) {
    const QuestItemData* record = QuestManager::instance()->openQuests.Find(id);
    return record ? record->missionAndCount : std::map<int, int>{};
  }
  static std::string KeptRewards(const json::value& user) {
    const json::value* kept = eng::json::find(user, "questRewards");
    return kept ? eng::json::serialize(*kept) : "(none)";
  }
  void ExpectTheTutorialsRecords() const {
    for (const char* id : kTutorialChain) EXPECT_EQ(Saved(id), kTutorialRecord) << "quest " << id;
  }
};

TEST_F(QuestsInPlay, TheFirstStartLeadsOnFromTheTutorialAndAHarvestsLevelOpensTheLevelsQuest) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_EQ(uc->tutorialPhase, -1);
  ExpectTheTutorialsRecords();
  EXPECT_EQ(OpenQuests(), (std::vector<std::string>{"2"})) << "the children of the tutorial's last quest";
  EXPECT_EQ(Strip(), (std::vector<std::string>{"2"}));
  EXPECT_EQ(Saved("2"), R"({"finish":0,"missionAndCount":{"1":0}})");
  Picture("after_the_tutorial");

  // A later session: the player has played on to a little short of the level of quest "6".
  const json::array& levels = App::GetJsonData("levels")->as_array();
  const int level = std::stoi(eng::json::getString(App::GetJsonData("quests")->at("6"), "level"));
  const int need = eng::json::getInt(levels.at(std::size_t(level - 1)), "experience");
  ASSERT_TRUE(RestartGame([&] {
    json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
    user.as_object()["levels"] = level - 1;
    user.as_object()["stock"].as_object()[std::to_string(Stock::EXP)] = need - 1;
    eng::Prefs::SetString("User", eng::json::serialize(user));
    eng::Prefs::Save();
  }));
  ASSERT_EQ(uc->userLevel, level - 1);
  ExpectTheTutorialsRecords();
  EXPECT_EQ(OpenQuests(), (std::vector<std::string>{"2"}));
  EXPECT_EQ(Saved("6"), "") << "its level is not reached";

  // Wheat sown, then harvested.
  std::vector<FieldTile*> fields;
  for (FieldTile* f : All<FieldTile>())
    if (f->replace()->blockState == IReplace::BlockState::FREE) fields.push_back(f);
  ASSERT_FALSE(fields.empty());
  std::sort(fields.begin(), fields.end(), [](FieldTile* a, FieldTile* b) { return a->replace()->id < b->replace()->id; });
  BringIntoView(fields[0]);
  Tap(ScreenOfUnit(fields[0]));
  RunSeconds(1);
  auto* planting = WindowManager::instance()->GetTyped<ProductFieldWindow>("ProductFieldWindow");
  ASSERT_TRUE(planting && planting->gameObject()->activeSelf()) << "the planting window opens";
  ASSERT_FALSE(planting->prodItems.empty());
  ASSERT_GE(fields.size(), 2u) << "quest 2 asks for two sown fields";
  DragSeedOver(planting->prodItems.front().get(), fields);
  RunSeconds(1);

  // Sowing is what quest "2" asks: it completes half a second later and its reward shows. The
  // player quits with the window open: the reward is kept in the save, not lost.
  QuestRewardWindow* reward = WindowManager::instance()->questRewardWindow();
  ASSERT_TRUE(reward->gameObject()->activeSelf()) << "the reward window opens";
  Picture("reward_shown");
  {
    const json::value saved = SavedUser();
    EXPECT_GT(StoredFinish(saved, "2"), 1) << "saved as finished at once";
    EXPECT_EQ(KeptRewards(saved), "[{\"id\":\"2\",\"daily\":false,\"items\":{\"3\":30,\"4\":10}}]");
  }
  ASSERT_TRUE(RestartGame());
  RunSeconds(1);
  reward = WindowManager::instance()->questRewardWindow();
  ASSERT_TRUE(reward->gameObject()->activeSelf()) << "the next start shows the kept reward again";
  const int coins = Held(Stock::COINS);
  ASSERT_TRUE(TakeReward()) << "its button closes it";
  // The reward's experience lifts the player to the level of quest "6", whose bonus pays as well.
  const int levelCoins = std::stoi(
      eng::json::getString(App::GetJsonData("levels")->as_array().at(std::size_t(level - 1)).at("bonus"), "3"));
  EXPECT_EQ(uc->userLevel, level);
  EXPECT_EQ(Held(Stock::COINS), coins + 30 + levelCoins) << "paid into the stock";
  RunSeconds(3.5);
  EXPECT_EQ(TopPanel::instance()->coinsLabel->text(), std::to_string(coins + 30 + levelCoins)) << "and the HUD";
  EXPECT_EQ(OpenQuests(), (std::vector<std::string>{"4", "20", "24", "6"})) << "its children and the level's quest";
  EXPECT_EQ(Strip(), (std::vector<std::string>{"4", "20", "24", "6"}));
  EXPECT_EQ(Saved("6"), R"({"finish":0,"missionAndCount":{"1":0,"2":0}})");
  const json::value stored = SavedUser();
  EXPECT_EQ(KeptRewards(stored), "[]");
  EXPECT_GT(StoredFinish(stored, "2"), 1);
  EXPECT_EQ(StoredCount(stored, Stock::COINS), coins + 30 + levelCoins);
  ASSERT_TRUE(RestartGame());
  RunSeconds(1);
  EXPECT_FALSE(WindowManager::instance()->questRewardWindow()->gameObject()->activeSelf()) << "paid once";
  EXPECT_EQ(Held(Stock::COINS), coins + 30 + levelCoins);

  // The harvest counts for quest "20".
  fields.clear();
  for (FieldTile* f : All<FieldTile>())
    if (f->growing() || f->ripe()) fields.push_back(f);
  ASSERT_GE(fields.size(), 2u) << "the sown fields outlive the restarts";
  std::sort(fields.begin(), fields.end(), [](FieldTile* a, FieldTile* b) { return a->replace()->id < b->replace()->id; });
  RunSeconds(61);
  BringIntoView(fields[0]);
  ASSERT_TRUE(HarvestWithHand(fields)) << "the gathering hand shows";
  RunSeconds(1);
  EXPECT_EQ(Counts("20"), (std::map<int, int>{{1, 999999}, {2, 0}})) << "the harvest is counted";
  // The saved text holds the count as the last report left it, past the done mark, until the record is next written.
  const std::optional<json::value> saved20 = eng::json::parse(Saved("20"));
  ASSERT_TRUE(saved20);
  EXPECT_EQ(eng::json::getInt(*saved20, "finish"), 0);
  EXPECT_GE(eng::json::getInt(saved20->at("missionAndCount"), "1"), 999999);
  WindowManager::instance()->CloseAllWindows();
  RunSeconds(1);
  Picture("at_the_quests_level");

  // The records outlive the session.
  ASSERT_TRUE(RestartGame());
  ExpectTheTutorialsRecords();
  EXPECT_EQ(OpenQuests(), (std::vector<std::string>{"4", "20", "24", "6"}));
  EXPECT_EQ(Strip(), (std::vector<std::string>{"4", "20", "24", "6"}));
  EXPECT_EQ(Saved("6"), R"({"finish":0,"missionAndCount":{"1":0,"2":0}})");
  EXPECT_EQ(eng::json::getString(SavedUser().at("quests"), "6"), Saved("6"));
}

}  // namespace
}  // namespace sky::test
