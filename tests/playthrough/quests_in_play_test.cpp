// The quests as a new player meets them, through the pointer stream: the tutorial's quests are done
// in the new player's save, so the first start opens what follows the last of them; a later harvest
// that lifts the player to a quest's level opens it; restarts keep every record.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "quests/quest_manager.h"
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

  // Wheat sown and harvested: the harvest's experience brings the level.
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
  DragSeedOver(planting->prodItems.front().get(), fields);
  RunSeconds(61);
  ASSERT_TRUE(HarvestWithHand(fields)) << "the gathering hand shows";
  RunSeconds(1);
  EXPECT_EQ(uc->userLevel, level);
  EXPECT_EQ(OpenQuests(), (std::vector<std::string>{"2", "6"}));
  EXPECT_EQ(Strip(), (std::vector<std::string>{"2", "6"})) << "the level's quest joins the strip";
  EXPECT_EQ(Saved("6"), R"({"finish":0,"missionAndCount":{"1":0,"2":0}})");
  WindowManager::instance()->CloseAllWindows();
  RunSeconds(1);
  Picture("at_the_quests_level");

  // The records outlive the session.
  ASSERT_TRUE(RestartGame());
  ExpectTheTutorialsRecords();
  EXPECT_EQ(OpenQuests(), (std::vector<std::string>{"2", "6"}));
  EXPECT_EQ(Strip(), (std::vector<std::string>{"2", "6"}));
  EXPECT_EQ(Saved("6"), R"({"finish":0,"missionAndCount":{"1":0,"2":0}})");
  const json::value stored = SavedUser();
  EXPECT_EQ(eng::json::getString(stored.at("quests"), "6"), Saved("6"));
}

}  // namespace
}  // namespace sky::test
