// The home island played headless with the game's own configuration, templates and spawn rules:
// once all units stand, the spawners fill the island to their limits on free cells of the open
// zones; a resource is kicked to its end and a box opened, and the save follows every step.
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json/value.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "core/app.h"
#include "core/lang.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "input/warning_delete_window.h"
#include "stock/stock.h"
#include "kinds_fixture.h"
#include "support/golden.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "ui/widget_kit.h"
#include "units/box.h"
#include "units/notification_sample.h"
#include "units/resource.h"
#include "units/resource_hand.h"
#include "units/resource_highlight.h"
#include "units/spawn_manager.h"
#include "units/unit_pool.h"
#include "world/clouds.h"
#include "world/home_island.h"
#include "world/island.h"
#include "world/world_manager.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "support/bundle_pictures.h"

namespace sky::test {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HomeIslandKinds : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    eng::LayerMask::Add("Unit");  // named at start by the camera's registration in the game
    RegisterCloudComponents();    // the cover clouds over the closed zones
    const fs::path assets = fs::path(SKY_SOURCE_DIR) / "assets";
    eng::Resources::AddText("dataJSON/game", ReadFile(assets / "dataJSON/game.json"));
    UnitPool::Instance()->RefreshUnitsCount();
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();  // the game's picture tables and unit pictures
      auto* cam = eng::GameObject::Create("Main Camera");
      cam->setTag("MainCamera");
      cam->AddComponent<eng::Camera>()->backgroundColor = {0.35f, 0.6f, 0.85f, 1};
      eng::GameObject::Create("App")->AddComponent<App>();
      // The unit templates of the kinds, as the bundles carry them.
      auto* templates = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
      const fs::path bundles = fs::path(SKY_SOURCE_DIR) / "assets/bundles";
      for (const char* t : {"resources/templates/600.json", "resources/templates/601.json",
                            "resources/templates/2603.json", "resources/templates/1990.json",
                            "buildings/templates/139.json",
                            "decor/templates/500.json", "decor/templates/501.json", "decor/templates/502.json"}) {
        auto v = eng::json::parse(ReadFile(bundles / t));
        templates->AddUnit(eng::json::getString(*v, "name"), std::make_shared<const boost::json::value>(*v));
      }
      eng::GameObject::Create("SpawnManager")->AddComponent<SpawnManager>();
      eng::GameObject::Create("ResourceHighlight")->AddComponent<ResourceHighlight>();
      auto* hand = eng::GameObject::Create("ResourceHand");
      hand->AddComponent<SpriteRenderer>();
      hand->AddComponent<ResourceHand>();
      BuildHomeIslands();
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  }
  void TearDown() override {
    UnitPool::OnAllUnitsLoad().Clear();
    UnitPool::Instance()->RefreshUnitsCount();
    KindsTest::TearDown();
  }
  Island* Home() { return eng::FindObject("StartIsland")->GetComponent<Island>(); }
};

TEST_F(HomeIslandKinds, SpawnersFillTheIslandAndAKickedResourceAndAnOpenedBoxLeaveTheSave) {
  eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld("81"));
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  // A seeded draw, so the picture is the same at every run.
  auto gen = std::make_shared<std::mt19937>(24);
  SpawnManager::instance()->random = [gen](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*gen); };
  RunFrames(2);
  Island* island = Home();
  ASSERT_TRUE(island->HasGrid());
  UserController* uc = UserController::instance();
  uc->userLevel = 1;
  std::set<std::pair<int, int>> walls;
  for (int x = 0; x < island->cells; ++x)
    for (int y = 0; y < island->rows; ++y)
      if (island->Node(x, y)->isWall) walls.emplace(x, y);
  const std::size_t restored = eng::FindObjectsOfType<Resource>().size();
  ASSERT_GT(restored, 0u);
  // What the bundles restore lies where the click routing's rays look, or no tap could reach it.
  for (Unit* u : eng::FindObjectsOfType<Unit>()) {
    if (u->GetComponent<eng::Collider>()) {
      EXPECT_EQ(u->gameObject()->layer(), eng::LayerMask::NameToLayer("Unit")) << u->sid;
    }
  }

  RunSeconds(120);
  SpawnManager* manager = SpawnManager::instance();
  // the resources, the boxes, the trader (from level 2), the walking boss (4), the zoo cats (5),
  // the chain of quest bosses (3), the butterfly catcher (6)
  ASSERT_EQ(manager->spawners.size(), 7u);
  // Resources up to the rule's limit, two boxes; every new one on a cell that was free, in an open zone.
  EXPECT_EQ(manager->spawners[0]->spawnedUnits.size(), std::size_t(manager->spawners[0]->maxCount));
  auto boxes = eng::FindObjectsOfType<Box>();
  EXPECT_EQ(boxes.size(), 2u);
  for (Unit* u : std::vector<Unit*>(boxes.begin(), boxes.end())) {
    const eng::Vec2 p = u->replace()->positionInGrid;
    if (u->replace()->id <= 37) continue;  // the world's own chest stood there from the start
    EXPECT_FALSE(walls.count({int(p.x), int(p.y)}));
    EXPECT_TRUE(island->IsThisGridIsOpen(int(p.x), int(p.y)));
    EXPECT_TRUE(uc->unitData.ContainsKey(std::to_string(u->replace()->id)));
  }
  ExpectFrameMatchesGolden("units_kinds_home_island", 720, 1280);

  // Kick a free resource to its end.
  Resource* r = nullptr;
  for (Resource* c : eng::FindObjectsOfType<Resource>())
    if (c->replace()->blockState == IReplace::BlockState::FREE && c->capacity > 0) r = c;
  ASSERT_NE(r, nullptr);
  const int id = r->replace()->id;
  Stock::instance()->Add(Stock::FANTASY, 50);
  const int kicks = r->capacity;
  for (int k = 0; k < kicks; ++k) {
    ASSERT_TRUE(r->CanCollect());
    r->Collect();
    if (k + 1 < kicks) { EXPECT_EQ(uc->unitData.Find(std::to_string(id))->capacity, kicks - k - 1); }
  }
  EXPECT_FALSE(uc->unitData.ContainsKey(std::to_string(id)));
  EXPECT_EQ(uc->currentUnitChanges.Find(std::to_string(id))->id, 0);

  // Open a box: paid and recorded gone at once, replaced after it leaves.
  Box* box = eng::FindObjectsOfType<Box>().front();
  const int boxId = box->replace()->id;
  const int coins = Stock::instance()->GetMaterialCount(Stock::COINS);
  box->Clicked();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), coins + 25);
  EXPECT_FALSE(uc->unitData.ContainsKey(std::to_string(boxId)));
  RunSeconds(10);
  EXPECT_EQ(eng::FindObjectsOfType<Box>().size(), 2u);
  EXPECT_EQ(manager->spawners[0]->spawnedUnits.size(), std::size_t(manager->spawners[0]->maxCount));
}

TEST_F(HomeIslandKinds, UnitsUnderTheCloudsEdgeTakeTheirOwnTaps) {
  eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld("81"));
  eng::SceneManager::LoadScene("81");
  RunFrames(3);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_TRUE(cam);
  ASSERT_FALSE(eng::FindObjectsOfType<IslandCloudUnit>().empty());
  // Every unit whose middle a cloud's collider also covers: the press picks the unit, drawn with its
  // own sorting, over the cloud, which has none.
  int covered = 0;
  for (Unit* u : eng::FindObjectsOfType<Unit>()) {
    if (dynamic_cast<IslandCloudUnit*>(u) || !u->GetComponent<eng::Collider>()) continue;
    const eng::Vec3 s = cam->WorldToScreenPoint(u->gameObject()->position());
    const auto hits = RaycastToUnit::UnitHits({s.x, s.y});
    const bool underCloud = std::any_of(hits.begin(), hits.end(), [](const eng::RaycastHit& h) {
      return h.gameObject && h.gameObject->GetComponent<IslandCloudUnit>();
    });
    if (!underCloud || std::none_of(hits.begin(), hits.end(), [u](const eng::RaycastHit& h) {
          return h.gameObject == u->gameObject();
        }))
      continue;
    ++covered;
    EXPECT_EQ(RaycastToUnit::ChooseHit(hits), u->gameObject()) << u->sid;
  }
  EXPECT_GT(covered, 0) << "some units stand under the clouds' edges";
}

}  // namespace
}  // namespace sky::test
