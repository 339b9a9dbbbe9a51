// Finished expeditions, through the pointer stream: a player whose heroes came back to the valley's
// mission house sees the HUD's remind button with the count on the home island; its tap asks
// whether to fly there, the dialog's OK flies to the valley, and there the camera goes to the house
// and an arrow marks it. With two houses finished the button shows 2 (a stored picture).
#include <gtest/gtest.h>

#include <boost/json.hpp>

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
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/instance.h"
#include "workers/instance_manager.h"
#include "workers/instance_room_data.h"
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

}  // namespace
}  // namespace sky::test
