#include <boost/json/value.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "input/warning_delete_window.h"
#include "ui/widget_kit.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "support/golden.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/tutorial_components.h"
#include "ui/sprite_renderer.h"
#include "world/clouds.h"
#include "world/island_zone_manager.h"
#include "world/home_island.h"
#include "world/world_fixture.h"
#include "world/world_manager.h"
#include "support/bundle_pictures.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// The home island "81" as a new player finds it: the built-in map, the world template, the game's
// own configuration.
class HomeIslandTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    std::ifstream in(AssetsRoot() / "dataJSON/game.json");
    ASSERT_TRUE(in);
    eng::Resources::AddText("dataJSON/game", std::string(std::istreambuf_iterator<char>(in), {}));
    // What a cover cloud's template is made of.
    eng::LayerMask::Add("Unit");
    RegisterWidgetKitComponents();
    RegisterPlacementComponents();
    RegisterWorldComponents();
    eng::RegisterPhysicsComponents();
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();  // the game's picture tables and unit pictures
      auto* cam = eng::GameObject::Create("Main Camera");
      cam->setTag("MainCamera");
      cam->AddComponent<eng::Camera>()->backgroundColor = {0.35f, 0.6f, 0.85f, 1};
      eng::GameObject::Create("App")->AddComponent<App>();
      // The cover clouds' template, as the bundles carry it; the other units stand in as placeholders.
      std::ifstream in(AssetsRoot() / "bundles/resources/templates/1990.json");
      auto cloud = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
      eng::GameObject::Create("TemplatesManager")
          ->AddComponent<TemplatesManager>()
          ->AddUnit("1990", std::make_shared<const json::value>(cloud.value_or(nullptr)));
      BuildHomeIslands();
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  }
  Island* Home() { return eng::FindObject("StartIsland")->GetComponent<Island>(); }
};

TEST_F(HomeIslandTest, ANewPlayersIslandHoldsTheTemplatesUnitsWithTheFarZonesUnderClouds) {
  const std::string text = WorldManager::ReadNewWorld("81");
  auto world = eng::json::parse(text);
  ASSERT_TRUE(world);
  eng::Prefs::SetString("UserCurrendWorld", text);
  eng::SceneManager::LoadScene("81");
  RunFrames(3);
  Island* island = Home();
  ASSERT_TRUE(island->HasGrid());
  EXPECT_EQ(island->openZones, (std::vector<std::string>{"1", "2"}));
  const std::size_t count = world->at("81").at("units").as_object().size();
  EXPECT_EQ(UnitPool::Instance()->Units().size(), count);
  int blocked = 0;
  for (const auto& [id, unit] : UnitPool::Instance()->Units()) {
    auto* r = unit->replace();
    ASSERT_TRUE(r);
    const bool closed = island->GetUnitMapId(r->positionInGrid) == "3" || island->GetUnitMapId(r->positionInGrid) == "4";
    EXPECT_EQ(r->blockState == IReplace::BlockState::BLOCKED, closed) << id;
    blocked += closed;
  }
  EXPECT_GT(blocked, 0);
  // The closed zones lie under cover clouds, which are units of the world.
  const auto clouds = eng::FindObjectsOfType<IslandCloudUnit>();
  EXPECT_GT(clouds.size(), 10u);
  for (const IslandCloudUnit* c : clouds) EXPECT_TRUE(c->zoneId == "3" || c->zoneId == "4") << c->zoneId;
  ExpectFrameMatchesGolden("world_home_island", 720, 1280);

  // Opening zone 1003 (map id 3) frees its units and its clouds go.
  island->OpenIslandZone("1003", true);
  RunSeconds(3.5);
  for (const IslandCloudUnit* c : eng::FindObjectsOfType<IslandCloudUnit>()) EXPECT_EQ(c->zoneId, "4");
  EXPECT_FALSE(eng::FindObjectsOfType<IslandCloudUnit>().empty());
}

// The zone help: the camera glides to a closed zone and the scene's mark arrow bounces over it for
// three seconds, then is parked out of view again.
TEST_F(HomeIslandTest, TheZoneHelpShowsTheMarkArrowOverTheZone) {
  RegisterTutorialComponents();
  eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld("81"));
  eng::SceneManager::LoadScene("81");
  RunFrames(3);
  // The scene's mark arrow, from the island scene's file.
  std::ifstream file(AssetsRoot() / "Scenes/81.json");
  auto scene = eng::json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
  ASSERT_TRUE(scene);
  eng::GameObject* arrow = nullptr;
  for (const json::value& node : scene->at("objects").as_array())
    if (node.at("name").as_string() == "Arrow") arrow = eng::Instantiate(node);
  ASSERT_NE(arrow, nullptr);
  arrow->setName("Arrow");  // as the scene names its own objects
  ASSERT_NE(arrow->GetComponent<MarkArrow>(), nullptr);
  RunFrames(1);
  // The zone's marker stands on one of its cover clouds.
  const IslandCloudUnit* cover = nullptr;
  for (const IslandCloudUnit* c : eng::FindObjectsOfType<IslandCloudUnit>())
    if (c->zoneId == "3") cover = c;
  ASSERT_NE(cover, nullptr);
  eng::GameObject* marker = eng::GameObject::Create("Zone3");
  marker->setPosition(cover->gameObject()->position());
  auto* trigger = marker->AddComponent<IslandZoneTrigger>();
  std::string zoneSid;
  for (auto& z : Home()->zoneManager.zoneStructure)
    if (z.mapId == "3") z.islandZoneTrigger = trigger, zoneSid = z.zoneSid;
  ASSERT_FALSE(zoneSid.empty());
  Home()->zoneManager.MoveToZone(zoneSid);
  RunSeconds(2.2);
  EXPECT_NEAR(arrow->position().x, trigger->gameObject()->position().x, 0.05f);
  ExpectFrameMatchesGolden("hint_mark_arrow_zone", 720, 1280);
  RunSeconds(1);
  EXPECT_EQ(arrow->position(), MarkArrow::kParked);
}

}  // namespace
}  // namespace sky::test
