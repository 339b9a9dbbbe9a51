// Finished expeditions, through the pointer stream: a player whose heroes came back to the valley's
// mission house sees the HUD's remind button with the count on the home island; its tap asks
// whether to fly there, the dialog's OK flies to the valley, and there the camera goes to the house
// and an arrow marks it. With two houses finished the button shows 2 (a stored picture).
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "core/random.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "support/golden.h"
#include "ui/hold_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/hero.h"
#include "workers/instance.h"
#include "workers/instance_manager.h"
#include "workers/instance_room_data.h"
#include "workers/instance_sample.h"
#include "workers/instance_window.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace {
namespace json = boost::json;

constexpr int kValleyHouse = 241, kHomeHouse = 243;
constexpr int kValleyRoom = 2411, kHomeRoom = 2431;

class ExpeditionsInPlay : public PlaythroughTest {
 protected:
  ExpeditionsInPlay() { keepShots_ = true; }

  static json::value Read(const std::string& path) {
    std::ifstream in(AssetsRoot() / path);
    return *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // A new player whose expeditions in ROOMS ended long ago, with the houses of ENDED already listed;
  // the valley's mission house stands on the valley the player has visited.
  static void SeedFinished(const std::vector<int>& rooms, const std::vector<int>& ended) {
    json::value user = PastTutorialUser();
    json::object instances;
    for (int room : rooms) instances[std::to_string(room)] = InstanceRoomData(room, 1, {162, 163}).SaveText();
    user.as_object()["instances"] = std::move(instances);
    json::array list;
    for (int house : ended) list.emplace_back(house);
    user.as_object()["endedInst"] = std::move(list);
    // The heroes are away with the expedition.
    user.as_object()["buyedCharacters"] = json::array{
        json::object{{"_SID", 162}, {"_busy", true}, {"_instanceSID", kValleyHouse}},
        json::object{{"_SID", 163}, {"_busy", true}, {"_instanceSID", kValleyHouse}}};
    eng::Prefs::SetString("User", eng::json::serialize(user));
    json::value valley = Read("Worlds/112.json").at("112");
    valley.at("units").as_object()["900"] = json::object{
        {"sid", std::to_string(kValleyHouse)}, {"id", 900}, {"x", 8}, {"z", 2}, {"rotation", 1}, {"level", 1},
        {"upgrade", 0}, {"crafted", 0}, {"formulaId", json::array{}}, {"capacity", 0}, {"islandName", "ValleyIsland"}};
    eng::Prefs::SetString("AllWorlds", eng::json::serialize(json::object{{"worlds", json::object{{"112", valley}}}}));
  }
  static InstanceManager* Manager() { return InstanceManager::instance(); }
  static std::string Count() {
    const eng::ui::Label* label = Manager()->instEndCount.get();
    return label ? label->text() : "(no label)";
  }
  static Unit* PlacedHouse(int sid) {
    for (Instance* house : All<Instance>())
      if (house->sid == std::to_string(sid)) return house;
    return nullptr;
  }
};

TEST_F(ExpeditionsInPlay, TheRemindButtonFliesToTheValleyWhereTheCameraFindsTheHouse) {
  ASSERT_TRUE(StartGame([] { SeedFinished({kValleyRoom}, {}); }));
  ASSERT_TRUE(RunUntil([] { return Manager()->RemindShown(); }, 5)) << "the finished room is found within a second";
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(Manager()->listOfFinishedInst, std::vector<int>{kValleyHouse});
  Shot("expedition_remind_home");

  // Its tap: the house stands on another island, so the game asks.
  Tap(ScreenOfWidget(Manager()->remindButton.get()));
  RunSeconds(1);
  HoldWindow* hold = WindowManager::instance()->holdWindow();
  ASSERT_TRUE(hold && hold->isShown()) << "the dialog opens";
  EXPECT_EQ(hold->titleWindow->text(), "Expedition over");
  ASSERT_EQ(hold->buttonsGO.size(), 1u) << "one button";
  ASSERT_TRUE(hold->buttonsGO.front());
  Shot("expedition_fly_dialog");

  // OK: the flight to the valley.
  Tap(ScreenOfWidget(hold->buttonsGO.front().get()));
  ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == "112" && UserController::instance(); }, 60))
      << "the valley loads";
  RunSeconds(0.5);
  Unit* house = PlacedHouse(kValleyHouse);
  ASSERT_NE(house, nullptr) << "the valley's mission house is placed";
  // The heroes stand on the valley too, so its resources for heroes have someone to take them.
  const std::size_t notFound = std::count_if(LoggedLines().begin(), LoggedLines().end(),
                                             [](const std::string& l) { return l.find("Heroes not fount") != std::string::npos; });
  EXPECT_EQ(UserController::instance()->heros.size(), 2u) << "the prince and the princess";
  EXPECT_TRUE(house->arrow) << "an arrow marks the house";
  EXPECT_TRUE(Manager()->RemindShown()) << "the house waits for collection";
  EXPECT_EQ(Count(), "1");
  RunSeconds(2);
  const eng::Vec3 at = house->gameObject()->parent()->position();
  const eng::Vec3 camera = eng::Camera::main()->gameObject()->position();
  EXPECT_NEAR(camera.x, at.x, 0.05f) << "the camera flew to the house";
  ASSERT_TRUE(house->arrow);
  const eng::Vec2 arrow = ScreenOf(house->arrow->position());
  const eng::Vec2 seen = ScreenOfUnit(house);
  for (const eng::Vec2 p : {arrow, seen}) {
    EXPECT_GT(p.y, 200) << "below the top panel: the house at " << seen.y << ", its arrow at " << arrow.y;
    EXPECT_LT(p.y, 1060) << "above the bottom bar";
  }
  Shot("expedition_valley_house");
  EXPECT_EQ(std::count_if(LoggedLines().begin(), LoggedLines().end(),
                          [](const std::string& l) { return l.find("Heroes not fount") != std::string::npos; }),
            notFound)
      << "the heroes' list is not looked for again each second";
  const json::value saved = SavedUser();
  EXPECT_EQ(json::serialize(saved.at("endedInst")), "[241]");
  EXPECT_TRUE(saved.at("instances").as_object().contains("2411"));
}

TEST_F(ExpeditionsInPlay, TwoFinishedHousesShowTwo) {
  Rng().seed(70);  // the same strolls every run, for the picture
  ASSERT_TRUE(StartGame([] { SeedFinished({kValleyRoom, kHomeRoom}, {kValleyHouse, kHomeHouse}); }));
  ASSERT_TRUE(RunUntil([] { return Manager()->RemindShown(); }, 5));
  RunSeconds(2);
  EXPECT_EQ(Count(), "2");
  EXPECT_EQ(Manager()->listOfFinishedInst, (std::vector<int>{kValleyHouse, kHomeHouse})) << "none listed twice";
  ExpectFrameMatchesGolden("hud_expedition_remind_two", 720, 1280);
}


// A mission house on the home island with the prince and the princess away on an expedition: its
// room bubble shows both heroes while their units are off the island; when the time is up the
// bubble turns into the chest, and a tap on it brings the heroes home, pays the room's reward,
// takes the house off the remind button and out of the save (stored pictures of the running bubble
// and of the chest); and the house's three states across restarts.
constexpr std::int64_t kStart = 1800000000;
constexpr int kHouseId = 930;
constexpr int kRelic = 2435;  // the prince's 30 and the princess's 70: always brought back

class MissionHouseInPlay : public PlaythroughTest {
 protected:
  MissionHouseInPlay() {
    keepShots_ = true;
    serverArgs_ = {"--time", std::to_string(kStart)};
  }
  // The past-tutorial player with house 243 on the home island and both heroes sent into its regular room,
  // back SECONDS after the start.
  static void SeedExpedition(int seconds) {
    json::value user = PastTutorialUser();
    user.as_object()["instances"] =
        json::object{{std::to_string(kHomeRoom), InstanceRoomData(kHomeRoom, int(kStart) + seconds, {162, 163}).SaveText()}};
    // The expedition tutorial's quest is behind the player: the house offers its regular room.
    user.at("quests").as_object()["36"] = json::object{{"finish", 1700000000}, {"missionAndCount", json::object{}}};
    user.as_object()["buyedCharacters"] = json::array{
        json::object{{"_SID", 162}, {"_busy", true}, {"_instanceSID", kHomeHouse}},
        json::object{{"_SID", 163}, {"_busy", true}, {"_instanceSID", kHomeHouse}}};
    eng::Prefs::SetString("User", eng::json::serialize(user));
    std::ifstream in(AssetsRoot() / "DefaultSaveData/WorldSave.json");
    json::value world = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    world.at("81").at("units").as_object()[std::to_string(kHouseId)] = json::object{
        {"sid", std::to_string(kHomeHouse)}, {"id", kHouseId}, {"x", 19}, {"z", 12}, {"rotation", 1}, {"level", 1},
        {"upgrade", 0}, {"crafted", 0}, {"formulaId", json::array{}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }
  static Instance* House() {
    for (Instance* h : All<Instance>())
      if (h->sid == std::to_string(kHomeHouse)) return h;
    return nullptr;
  }
  static bool HeroShows(int sid) {
    const auto& heroes = UserController::instance()->heros;
    auto it = heroes.find(sid);
    const Hero* h = it != heroes.end() ? it->second.get() : nullptr;
    return h && h->sprite() && h->sprite()->enabled();
  }
};

TEST_F(MissionHouseInPlay, TheHeroesComeBackAndTheChestPaysTheirFind) {
  Rng().seed(71);  // the same strolls every run, for the pictures
  ASSERT_TRUE(StartGame([] { SeedExpedition(40); }));
  Instance* house = House();
  ASSERT_TRUE(house) << "the seeded mission house stands on the home island";
  RunSeconds(1);
  EXPECT_TRUE(house->cantClick) << "its expedition runs";
  InstanceSample* bubble = house->Bubble();
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->personages, (std::vector<int>{162, 163}));
  EXPECT_EQ(bubble->extraIcons.size(), 1u) << "an icon a hero";
  EXPECT_FALSE(bubble->ready());
  EXPECT_FALSE(HeroShows(162) || HeroShows(163)) << "the heroes are away";
  ASSERT_TRUE(BringIntoView(house));
  RunSeconds(1);
  Shot("mission_house_running");
  ExpectFrameMatchesGolden("mission_house_running_bubble", 720, 1280);

  // The time passes: the chest, and the house is collectable a second later.
  ASSERT_TRUE(RunUntil([&] { return house->needCollect; }, 60)) << "the expedition ends";
  ASSERT_TRUE(house->Bubble() && house->Bubble()->ready());
  ASSERT_TRUE(RunUntil([] { return InstanceManager::instance()->RemindShown(); }, 5)) << "the remind button";
  RunSeconds(1);
  Shot("mission_house_chest");
  ExpectFrameMatchesGolden("mission_house_chest", 720, 1280);

  // The tap on the chest.
  const int relics = Held(kRelic);
  Tap(VisiblePointOf(house, {house->Bubble()->gameObject()}));
  ASSERT_TRUE(RunUntil([&] { return !house->Bubble(); }, 5)) << "the chest is taken";
  RunSeconds(3);
  EXPECT_EQ(Held(kRelic), relics + 1) << "the heroes' find";
  EXPECT_FALSE(house->needCollect);
  EXPECT_FALSE(house->cantClick);
  EXPECT_TRUE(HeroShows(162) && HeroShows(163)) << "the heroes are home";
  EXPECT_FALSE(UserController::instance()->openCharacters.CheckBusy(162));
  EXPECT_FALSE(InstanceManager::instance()->RemindShown());
  Shot("mission_house_collected");
  const json::value saved = SavedUser();
  const json::value* rooms = eng::json::find(saved, "instances");
  EXPECT_FALSE(rooms && rooms->is_object() && rooms->as_object().contains(std::to_string(kHomeRoom)))
      << "no expedition in the save";
}

// The three states of a house across a save and a restart: running, finished, collected (idle).
TEST_F(MissionHouseInPlay, ItsStateOutlivesARestart) {
  ASSERT_TRUE(StartGame([] { SeedExpedition(600); }));
  ASSERT_TRUE(House() && House()->cantClick);
  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(House());
  EXPECT_TRUE(House()->cantClick) << "still running";
  EXPECT_FALSE(House()->needCollect);
  EXPECT_NEAR(House()->leftTime, 600, 5);
  // A click on the running house: its window with the time left, counting down.
  ASSERT_TRUE(BringIntoView(House()));
  Tap(VisiblePointOf(House(), {House()->Bubble()->gameObject()}));
  RunSeconds(1);
  auto* window = WindowManager::instance()->GetTyped<InstanceWindow>("InstanceWindow");
  ASSERT_TRUE(window && window->isShown()) << "the expedition window opens";
  EXPECT_TRUE(window->cantClick);
  EXPECT_EQ(window->room, kHomeRoom);
  ASSERT_TRUE(window->leftTimeLabel && window->leftTimeLabel->gameObject()->activeSelf());
  const std::string shown = window->leftTimeLabel->text();
  RunSeconds(2);
  Shot("mission_house_window_running");
  EXPECT_NE(window->leftTimeLabel->text(), shown) << "it counts down from " << shown;
  EXPECT_EQ(window->leftTimeLabel->text().substr(0, 5), "00:09");
  Tap(ScreenOfWidget(window->closeButton.get()));
  RunSeconds(1);
  EXPECT_FALSE(window->isShown());
  EXPECT_TRUE(House()->cantClick) << "nothing else changed";
  House()->EndCycle();
  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(House());
  // The fixed server clock starts again from its first second, which the saved finish can be ahead of.
  ASSERT_TRUE(RunUntil([] { return House()->needCollect; }, 15))
      << "finished: collectable; " << House()->leftTime << " s left, "
      << (House()->roomData ? House()->roomData->SaveText() : std::string("no expedition"));
  EXPECT_TRUE(House()->Bubble() && House()->Bubble()->ready());
  House()->Clicked();
  RunSeconds(1);
  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(House());
  EXPECT_FALSE(House()->cantClick || House()->needCollect) << "idle";
  EXPECT_FALSE(House()->Bubble());
  EXPECT_FALSE(UserController::instance()->openCharacters.CheckBusy(163));
}

}  // namespace
}  // namespace sky::test
