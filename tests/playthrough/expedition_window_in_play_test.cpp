// The expedition window through the pointer stream: a tap on the idle mission house opens its room
// with the first expedition's finger; the prince's card is dragged onto a stand (the finger goes for
// good), the princess's card tapped; the missing material is bought; go sends both heroes: the
// house's bubble shows them, their units leave the island, and the save holds the expedition and
// the busy roster, all of it back after a restart. Stored pictures of the window with the go
// button lit and of the running room.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "core/random.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/sprite.h"
#include "playthrough_fixture.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/past_tutorial.h"
#include "ui/window_manager.h"
#include "workers/hero.h"
#include "workers/instance.h"
#include "workers/instance_hero.h"
#include "workers/instance_item.h"
#include "workers/instance_manager.h"
#include "workers/instance_sample.h"
#include "workers/instance_tutorial.h"
#include "workers/instance_window.h"

namespace sky::test {
namespace {
namespace json = boost::json;

constexpr std::int64_t kWindowStart = 1800000000;
constexpr int kWindowHouseId = 931;
constexpr int kFirstRoom = 2432;  // offered while the quest "36" is ahead
constexpr int kStone = 2417;

class ExpeditionWindowInPlay : public PlaythroughTest {
 protected:
  ExpeditionWindowInPlay() {
    keepShots_ = true;
    serverArgs_ = {"--time", std::to_string(kWindowStart)};
  }
  // This player's first room takes both heroes and a stone, so the whole window is played.
  static void FirstRoomForTwo() {
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    json::object& room = config.at("storage").at(std::to_string(kFirstRoom)).as_object();
    room["count"] = "2";
    room["require"] = json::object{{std::to_string(kStone), "1"}};
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
  }
  // The past-tutorial player with both heroes free and house 243 idle on the home island, no stone
  // and 20 gems.
  static void SeedIdleHouse() {
    json::value user = PastTutorialUser();
    user.as_object()["buyedCharacters"] = json::array{json::object{{"_SID", 162}, {"_busy", false}, {"_instanceSID", 0}},
                                                      json::object{{"_SID", 163}, {"_busy", false}, {"_instanceSID", 0}}};
    user.as_object()["stock"].as_object()["5"] = 20;
    user.as_object()["stock"].as_object()[std::to_string(kStone)] = 0;
    eng::Prefs::SetString("User", eng::json::serialize(user));
    std::ifstream in(AssetsRoot() / "DefaultSaveData/WorldSave.json");
    json::value world = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    world.at("81").at("units").as_object()[std::to_string(kWindowHouseId)] = json::object{
        {"sid", "243"}, {"id", kWindowHouseId}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 1},
        {"upgrade", 0}, {"crafted", 0}, {"formulaId", json::array{}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
    eng::Prefs::DeleteKey(InstanceTutorial::kPassKey);
  }
  static Instance* House() {
    for (Instance* h : All<Instance>())
      if (h->sid == "243") return h;
    return nullptr;
  }
  static InstanceWindow* Window() { return WindowManager::instance()->instanceWindow(); }
  static InstanceHero* Card(int sid) {
    for (InstanceHero* c : Window()->Heroes)
      if (c && c->sid == sid) return c;
    return nullptr;
  }
  static bool HeroShows(int sid) {
    const auto& heroes = UserController::instance()->heros;
    auto it = heroes.find(sid);
    const Hero* h = it != heroes.end() ? it->second.get() : nullptr;
    return h && h->sprite() && h->sprite()->enabled();
  }
  static bool TipShown() {
    const Instance* h = House();
    const auto* t = h ? h->GetComponent<InstanceTutorial>() : nullptr;
    return t && t->tip;
  }
};

TEST_F(ExpeditionWindowInPlay, APlayerPicksTwoHeroesBuysTheStoneAndSendsThem) {
  Rng().seed(93);
  FirstRoomForTwo();
  ASSERT_TRUE(StartGame(SeedIdleHouse));
  Instance* house = House();
  ASSERT_TRUE(house) << "the seeded mission house stands on the home island";
  ASSERT_TRUE(BringIntoView(house));
  Tap(VisiblePointOf(house));
  ASSERT_TRUE(RunUntil([] { return Window()->isShown(); }, 5)) << "the expedition window opens";
  RunSeconds(1);
  InstanceWindow* w = Window();
  EXPECT_EQ(w->room, kFirstRoom);
  EXPECT_TRUE(TipShown()) << "the first expedition's finger";
  EXPECT_TRUE(w->notEnough) << "no stone";
  Shot("expedition_window_first");

  // The prince dragged onto the first stand.
  Drag(ScreenOfWidget(Card(162)->gameObject()), ScreenOfWidget(w->heroStands[0]->gameObject()), 12);
  RunSeconds(1);
  EXPECT_FALSE(TipShown()) << "gone at the card's press";
  EXPECT_EQ(eng::Prefs::GetInt(InstanceTutorial::kPassKey), 1);
  ASSERT_EQ(w->personages, (std::vector<int>{162}));
  // The princess tapped.
  Tap(ScreenOfWidget(Card(163)->gameObject()));
  RunSeconds(1);
  ASSERT_EQ(w->personages, (std::vector<int>{162, 163}));
  EXPECT_FALSE(w->goBttnActive) << "the stone is missing";
  // The stone bought.
  ASSERT_TRUE(w->buttons[1]->activeInHierarchy());
  const int gems = Held(Stock::GEMS);
  Tap(ScreenOfWidget(w->buttons[1]));
  RunSeconds(1);
  EXPECT_EQ(Held(kStone), 1);
  EXPECT_LT(Held(Stock::GEMS), gems);
  ASSERT_TRUE(w->goBttnActive) << "the go button lights";
  RunSeconds(1);
  Shot("expedition_window_lit");
  ExpectFrameMatchesGolden("expedition_window_lit", 720, 1280);

  // Go.
  Tap(ScreenOfWidget(w->goButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !w->isShown(); }, 5)) << "the window closes";
  ASSERT_TRUE(house->roomData) << "the expedition runs";
  EXPECT_EQ(Held(kStone), 0) << "the stone went with them";
  InstanceSample* bubble = house->Bubble();
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->personages, (std::vector<int>{162, 163}));
  RunSeconds(1);
  EXPECT_FALSE(HeroShows(162) || HeroShows(163)) << "the heroes left the island";

  // The running room's window.
  ASSERT_TRUE(BringIntoView(house));
  Tap(VisiblePointOf(house, {bubble->gameObject()}));
  ASSERT_TRUE(RunUntil([] { return Window()->isShown(); }, 5));
  RunSeconds(1);
  EXPECT_TRUE(w->cantClick);
  EXPECT_EQ(w->decorHeroesGrid->children().size(), 2u);
  Shot("expedition_window_running");
  ExpectFrameMatchesGolden("expedition_window_running", 720, 1280);
  Tap(ScreenOfWidget(w->closeButton.get()));
  RunSeconds(1);

  const json::value saved = SavedUser();
  const json::value* rooms = eng::json::find(saved, "instances");
  EXPECT_TRUE(rooms && rooms->is_object() && rooms->as_object().contains(std::to_string(kFirstRoom)))
      << "the save holds the expedition";
  EXPECT_TRUE(UserController::instance()->openCharacters.CheckBusy(162));

  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(House());
  EXPECT_TRUE(House()->cantClick) << "still on the way after a restart";
  ASSERT_TRUE(House()->Bubble());
  EXPECT_EQ(House()->Bubble()->personages, (std::vector<int>{162, 163}));
  EXPECT_TRUE(UserController::instance()->openCharacters.CheckBusy(162) &&
              UserController::instance()->openCharacters.CheckBusy(163));
  EXPECT_FALSE(TipShown()) << "the finger never comes back";
}


// The heroes' first outing, played as the built-in quests lead a player to it: with the hens fed
// (quest "3") the quest "36" opens; one hero sent to the house's short room and brought home with its
// find finishes it, and from then on the house offers its regular room.
TEST_F(ExpeditionWindowInPlay, TheFirstOutingFinishesItsQuestAndTheHouseOffersItsRegularRoom) {
  constexpr int kRegularRoom = 2431;
  ASSERT_TRUE(StartGame([] {
    SeedIdleHouse();
    json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
    json::object& quests = user.at("quests").as_object();
    for (const char* id : {"2", "4", "31", "14", "15", "103", "3"})
      quests[id] = R"({"finish":1700000000,"missionAndCount":{"1":999999}})";
    user.as_object()["levels"] = 3;
    eng::Prefs::SetString("User", eng::json::serialize(user));
  }));
  ASSERT_TRUE(NoWindowLeft());
  QuestManager* quests = QuestManager::instance();
  ASSERT_TRUE(quests->openQuests.ContainsKey("36")) << "the quest opens after the hens";
  Instance* house = House();
  ASSERT_TRUE(house);
  EXPECT_EQ(house->GetCorespRoom(false), kFirstRoom) << "the short room while the quest is ahead";

  ASSERT_TRUE(BringIntoView(house));
  Tap(VisiblePointOf(house));
  ASSERT_TRUE(RunUntil([] { return Window()->isShown(); }, 5)) << "the expedition window opens";
  RunSeconds(1);
  InstanceWindow* w = Window();
  ASSERT_EQ(w->room, kFirstRoom);
  Tap(ScreenOfWidget(Card(162)->gameObject()));
  RunSeconds(1);
  ASSERT_TRUE(w->goBttnActive) << "one hero and nothing to bring";
  Tap(ScreenOfWidget(w->goButton.get()));
  ASSERT_TRUE(RunUntil([&] { return !w->isShown(); }, 5));
  ASSERT_TRUE(house->roomData) << "the hero is on the way";
  ASSERT_TRUE(RunUntil([&] {
    const QuestItemData* q = quests->openQuests.Find("36");
    return q && q->missionAndCount.count(1) && q->missionAndCount.at(1) >= 1;
  }, 3)) << "the first mission counts the hero sent: "
         << (quests->openQuests.Find("36") ? quests->openQuests.Find("36")->ToJson() : "not open");

  ASSERT_TRUE(RunUntil([&] { return house->needCollect; }, 70)) << "the outing ends";
  ASSERT_TRUE(BringIntoView(house));
  Tap(VisiblePointOf(house, {house->Bubble()->gameObject()}));
  ASSERT_TRUE(RunUntil([&] { return !house->Bubble(); }, 5)) << "the find is taken";
  ASSERT_TRUE(RunUntil([&] { return !quests->openQuests.ContainsKey("36"); }, 5)) << "the quest is done";
  EXPECT_TRUE(UserController::instance()->questData.ContainsKey("36"));
  EXPECT_TRUE(TakeReward()) << "its reward";
  EXPECT_EQ(house->GetCorespRoom(false), kRegularRoom) << "the regular room from now on";
  ASSERT_TRUE(NoWindowLeft());
  Tap(VisiblePointOf(house));
  ASSERT_TRUE(RunUntil([] { return Window()->isShown(); }, 5));
  EXPECT_EQ(Window()->room, kRegularRoom);
}

}  // namespace
}  // namespace sky::test
