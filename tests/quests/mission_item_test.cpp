// The mission rows of the quest window: the progress and marks, the icon rules in their order, the
// narrow rows of the login and rating quests, the target variant's width, and the gem skip with
// what it pays, writes and completes.
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include <string>
#include <vector>

#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "quest_fixture.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// One mission of quest ID: EVENT, TARGET and MAP as JSON texts, NEED, SKIP.
std::string Row(const std::string& event, const std::string& target, const std::string& map, int need, int skip) {
  return R"({"controller": "building", "event": ")" + event + R"(", "target": )" + target +
         (map.empty() ? "" : R"(, "map": )" + map) + R"(, "need": ")" + std::to_string(need) + R"(", "skip": )" +
         std::to_string(skip) + R"(, "find": 2, "title": "Do it"})";
}
std::string One(int id, const std::string& mission) {
  return QuestRecord(id, R"("0")", R"(, "title": "Q", "character": "6")", R"({"1": )" + mission + "}");
}

const std::string kRowQuests =
    One(901, Row("storage", "[3]", "", 3, 4)) + "," +                      // coins
    One(902, Row("storage", "[90]", "", 3, 4)) + "," +                     // a plant shows what it gives
    One(903, Row("storage", "[91]", "", 3, 4)) + "," +                     // ... unless that is 0
    One(904, Row("reward", "null", "[5]", 3, 4)) + "," +                   // the map's item
    One(905, Row("reward", "null", "[77]", 3, 4)) + "," +                  // the placed unit's picture
    One(906, Row("state", R"(["flour"])", "", 3, 4)) + "," +               // a picture by name
    One(907, Row("visit", "[3]", "", 3, 4)) + "," +
    One(908, Row("zone", "[1003]", "", 1, 4)) + "," +
    One(909, Row("zone", "[3146]", "", 1, 4)) + "," +
    One(910, Row("help", "[3]", "", 1, 0)) + "," +
    One(805, Row("storage", "[3]", "", 1, 4)) + "," +
    // The pictures' quests.
    QuestRecord(931, R"("0")", R"(, "title": "The first harvest", "description": "The fields are ripe. Bring the wheat in before the rain!", "character": "10")",
                R"({"1": {"event": "storage", "target": [92], "need": "4", "skip": 6, "find": 1, "title": "Harvest wheat"}})",
                R"({"materials": {"3": 40, "4": 10}})") + "," +
    QuestRecord(933, R"("0")", R"(, "title": "A busy farm", "description": "The prince wants a farm that never rests.", "character": "10")",
                R"({"1": {"event": "storage", "target": [92], "need": "20", "skip": 12, "find": 1, "title": "Harvest 20 wheat"},
                    "2": {"event": "feed", "target": [94], "need": "6", "skip": 6, "find": 1, "title": "Feed the chickens"},
                    "3": {"event": "crafting", "target": [93], "need": "5", "skip": 0, "find": 1, "title": "Grind flour"}})",
                R"({"materials": {"3": 120, "4": 25, "5": 2}})") + "," +
    QuestRecord(930, R"("0")", R"(, "title": "A word from the prince", "description": "Welcome to the sky islands! Every island you open brings new friends and new work.", "character": "10")",
                "null", "null") + "," +
    QuestRecord(920, R"("0")", R"(, "title": "Two", "character": "6")",
                R"({"1": )" + Row("storage", "[3]", "[200, 201]", 2, 5) + R"(, "2": )" + Row("storage", "[5]", "", 100000, 5) + "}");

const std::string kRowItems = R"(,
    "90": {"type": "Etherplant", "preview": "wheat", "outs": {"5": 1}},
    "91": {"type": "Etherplant", "preview": "wheat", "outs": {"0": 1}},
    "77": {"type": "Decor"},
    "3146": {"type": "Material", "preview": "zone"},
    "92": {"type": "Material", "preview": "wheat"}, "93": {"type": "Material", "preview": "flour"},
    "94": {"type": "Material", "preview": "eggs"})";

class MissionRows : public QuestTest {
 protected:
  MissionRows() : QuestTest(kRowQuests, "{}", kRowItems) {}
  void SetUp() override {
    QuestTest::SetUp();
    LoadWithQuests({});
    auto* sprites = eng::GameObject::Create("Sprites")->AddComponent<MaterialSpriteManager>();
    sprites->materialsSprites = {"Materials/*"};
    sprites->BuildTables();
    RunSeconds(1);
    window = wm->questWIndow();
    ASSERT_NE(window, nullptr);
  }
  // Quest ID open with these counts, shown in the window; its rows.
  const std::vector<MissionItem*>& Show(const std::string& id, std::map<int, int> counts) {
    quests->openQuests.Clear();
    Begin(id, std::move(counts));
    window->gameObject()->SetActive(true);
    window->Initialization(id);
    RunFrames(1);
    return window->locMissions;
  }
  void Gems(int n) { Stock::instance()->SetStockValue(Stock::GEMS, n); }
  int Gems() const { return Stock::instance()->GetMaterialCount(Stock::GEMS); }
  QuestWindow* window = nullptr;
};

TEST_F(MissionRows, ProgressIsCappedAtTheNeedAndMarksTheRow) {
  struct Case {
    const char* name;
    int count;
    std::string text;
    bool done;
  } cases[] = {
      {"none yet", 0, "0/3", false},
      {"on the way", 2, "2/3", false},
      {"exactly the need", 3, "3/3", true},
      {"past the need", 7, "3/3", true},
      {"marked done by the engine", 999999, "3/3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MissionItem* row = Show("901", {{1, c.count}}).at(0);
    EXPECT_EQ(row->itemNeedHave->text(), c.text);
    EXPECT_EQ(row->complete->activeSelf(), c.done);
    EXPECT_EQ(row->inProgress->activeSelf(), !c.done);
    EXPECT_EQ(row->description->text(), "Do it");
    EXPECT_EQ(window->okButton.get(), c.done ? nullptr : row->buttonHelp) << "the hints point at the first unfinished help";
    window->CloseWindow();
  }
}

TEST_F(MissionRows, TheIconFollowsItsRulesInOrder) {
  eng::GameObject* placed = eng::GameObject::Create("77(Clone)");
  placed->AddComponent<SpriteRenderer>()->sprite = "Materials/milk";
  struct Case {
    const char* name;
    std::string id, icon;
  } cases[] = {
      {"the target's item", "901", "coins"},
      {"a plant of the ether shows its first output", "902", "gems"},
      {"an output 0 leaves the plant's own", "903", "wheat"},
      {"no target: the map's item", "904", "gems"},
      {"a map item without a picture: its placed unit's", "905", "milk"},
      {"a state: the picture its target names", "906", "flour"},
      {"a visit replaces the target's", "907", "druid"},
      {"a zone: the new territory", "908", "castle_new_territorySmall"},
      {"zone 3146 keeps its target's", "909", "zone"},
      {"help: the friends' help", "910", "materialSale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MissionItem* row = Show(c.id, {{1, 0}}).at(0);
    EXPECT_EQ(row->sprite->spriteName(), c.icon);
    EXPECT_LE(row->sprite->width(), MissionItem::kIconSize);
    EXPECT_LE(row->sprite->height(), MissionItem::kIconSize);
    window->CloseWindow();
  }
}

TEST_F(MissionRows, TheRowKnowsWhatItsHelpLooksFor) {
  const std::vector<MissionItem*>& rows = Show("920", {{1, 0}, {2, 0}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->tweenUnitSid, (std::vector<int>{200, 201})) << "the map before the target";
  EXPECT_EQ(rows[1]->tweenUnitSid, (std::vector<int>{5}));
  EXPECT_TRUE(rows[0]->collect);
  EXPECT_EQ(rows[0]->find, 2);
  EXPECT_TRUE(rows[0]->isMaterial);
  const MissionItem* free = Show("910", {{1, 0}}).at(0);
  EXPECT_FALSE(free->buttonSkip->activeSelf()) << "no price, no skip";
  EXPECT_EQ(free->buttonSkipPrice->text(), "0");
  EXPECT_FALSE(free->collect);
}

TEST_F(MissionRows, TheLoginQuestsRowIsNarrow) {
  const MissionItem* wide = Show("901", {{1, 0}}).at(0);
  const eng::Vec3 wideAt = wide->description->gameObject()->localPosition();
  window->CloseWindow();
  const MissionItem* row = Show("805", {{1, 0}}).at(0);
  EXPECT_NE(wideAt, (eng::Vec3{152.5f, 9.6f, 0}));
  EXPECT_EQ(row->description->gameObject()->localPosition(), (eng::Vec3{152.5f, 9.6f, 0}));
  EXPECT_EQ(row->description->size(), (eng::Vec2{296, 94}));
  EXPECT_EQ(row->description->fontSize(), 32);
  EXPECT_EQ(row->sprite->gameObject()->localPosition(), (eng::Vec3{-42.8f, 8, 0}));
  EXPECT_EQ(row->itemNeedHave->gameObject()->localPosition(), (eng::Vec3{-100.5f, 11.9f, 0}));
}

TEST_F(MissionRows, ATargetRowsDecorationIsTwentyNarrower) {
  eng::GameObject* go = eng::GameObject::Create("TargetRow");
  auto* back = eng::GameObject::Create("Back", go)->AddComponent<eng::ui::Sprite>();
  auto* decor = eng::GameObject::Create("Decor", go)->AddComponent<eng::ui::Sprite>();
  auto* row = go->AddComponent<TargetMissionItem>();
  row->backSprite = back;
  row->DecorSprite = decor;
  row->SetWidth(294);
  EXPECT_EQ(back->width(), 294);
  EXPECT_EQ(decor->width(), 274);
}

TEST_F(MissionRows, TheSkipPaysWritesAndCompletes) {
  struct Case {
    const char* name;
    std::string id;
    std::map<int, int> counts;
    int mission, gems;
    int gemsAfter;
    int countAfter;  // -1: the quest completed and left the open quests
    bool bank, windowShown;
  } cases[] = {
      {"exactly the price: none left", "920", {{1, 0}, {2, 0}}, 0, 5, 0, 999999, false, true},
      {"short of gems: the bank's gem page, nothing taken", "920", {{1, 0}, {2, 0}}, 0, 4, 4, 0, true, true},
      {"the last open mission completes the quest", "901", {{1, 1}}, 0, 9, 5, -1, false, false},
      {"a need above the skip's count is finished too", "920", {{1, 999999}, {2, 7}}, 1, 5, 0, -1, false, false},
      {"a row already done: nothing taken or written", "920", {{1, 2}, {2, 0}}, 0, 5, 5, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int banks = BankWindowSpecial::instance()->opened;
    MissionItem* row = Show(c.id, c.counts).at(std::size_t(c.mission));
    Gems(c.gems);
    row->Skip();
    RunFrames(1);
    EXPECT_EQ(Gems(), c.gemsAfter);
    EXPECT_EQ(BankWindowSpecial::instance()->opened - banks, c.bank ? 1 : 0);
    if (c.bank) EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
    EXPECT_EQ(window->isShown(), c.windowShown);
    if (c.countAfter >= 0) {
      EXPECT_EQ(Counts(c.id).at(c.mission + 1), c.countAfter);
      if (!c.bank) {
        EXPECT_EQ(row->itemNeedHave->text(), std::to_string(row->need) + "/" + std::to_string(row->need));
        EXPECT_TRUE(row->complete->activeSelf());
      }
    } else {
      EXPECT_FALSE(quests->openQuests.ContainsKey(c.id));
      EXPECT_GT(eng::json::getInt(*eng::json::parse(Saved(c.id)), "finish"), 1) << "finished";
      EXPECT_TRUE(CloseRewardWindow()) << "the reward window shows";
    }
    if (window->isShown()) window->CloseWindow();
  }
}

TEST_F(MissionRows, APaidSkipIsCountedAndSaved) {
  MissionItem* row = Show("920", {{1, 0}, {2, 0}}).at(0);
  Gems(20);
  row->Skip();
  // The save keeps the skip's own count; the engine's check has marked the open record done.
  EXPECT_EQ(Saved("920"), R"({"finish":0,"missionAndCount":{"1":99999,"2":0}})");
  EXPECT_EQ(Counts("920").at(1), 999999);
  const std::optional<boost::json::value> user = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(user);
  EXPECT_EQ(eng::json::getString(user->at("quests"), "920"), Saved("920")) << "in the stored save at once";
  const StatisticsCollector* stats = StatisticsCollector::instance();
  ASSERT_TRUE(stats->currStat);
  EXPECT_NE(boost::json::serialize(*stats->currStat).find(R"("quests":{"skip":{"5":5)"), std::string::npos)
      << boost::json::serialize(*stats->currStat);
}

// The window as a player sees it: a quest with one mission, one with three, and a dialogue.
class QuestWindowPictures : public MissionRows, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(QuestWindowPictures, MatchTheStoredPicture) {
  Lang::SetTable({{"flash:1382952380298", "OK"}, {"flash:1382952380000", "Rewards"},
                  {"flash:1382952380254", "Help"}, {"flash:1700000043001", "Skip"}},
                 "en");
  const auto [name, id] = GetParam();
  quests->openQuests.Clear();
  Begin("931", {{1, 1}});
  Begin("933", {{1, 20}, {2, 2}, {3, 0}});
  Begin("930", {});
  window->gameObject()->SetActive(true);
  window->Initialization(std::string(id));
  RunSeconds(1);
  ExpectFrameMatchesGolden(std::string("quest_window_") + name, 720, 1280);
}

INSTANTIATE_TEST_SUITE_P(Quests, QuestWindowPictures,
                         ::testing::Values(std::pair{"one_mission", "931"}, std::pair{"three_missions", "933"},
                                           std::pair{"dialogue", "930"}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace sky::test
