/*
 * Gives each world test a new in-memory store, the world configuration and a player past the
 * tutorial, with helpers to build maps, scenes and unit records. AddMap and RegisterScene only
 * prepare; LoadWorld stores the document, loads the scene and runs one frame. Maps therefore have
 * to be added before the load.
 */
#include "world/world_fixture.h"

#include "core/app.h"
#include "core/lang.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "units/unit_pool.h"
#include "support/bundle_pictures.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace json = boost::json;

void WorldTest::SetUp() {
  EngineTest::SetUp();
  auto store = std::make_unique<eng::MemoryStore>();
  // The raw pointer is taken before the move hands ownership to Prefs.
  store_ = store.get();
  eng::Prefs::Use(std::move(store));
  Lang::SetTable({}, "en");
  eng::Resources::AddText("dataJSON/game", std::string(kWorldConfig));
  UsePastTutorialPlayer();
  UnitPool::Instance()->RefreshUnitsCount();
}

void WorldTest::TearDown() {
  // The pool and its listeners are shared between tests, so they are reset before the engine goes
  // down.
  UnitPool::OnAllUnitsLoad().Clear();
  UnitPool::Instance()->RefreshUnitsCount();
  EngineTest::TearDown();
}

void WorldTest::AddMap(const std::string& name, int width, int height, int fill) {
  IslandMarkAsset a;
  a.mapWidth = width;
  a.mapHeight = height;
  // Widening width first makes the multiplication run in size_t.
  a.mapList.assign(std::size_t(width) * height, fill);
  eng::Resources::AddText(IslandMarkAsset::kFolder + name, eng::json::serialize(a.ToJson()));
}

void WorldTest::RegisterScene(const std::string& scene, const std::string& island) {
  // The island name is captured by copy, since this runs at each later load.
  eng::SceneManager::Register(scene, [island](eng::Scene&) {
    AddGamePictures();  // the game's picture tables and unit pictures
    eng::GameObject::Create("App")->AddComponent<App>();
    auto* isl = eng::GameObject::Create(island)->AddComponent<Island>();
    for (const char* id : {"1", "2", "3", "4"}) isl->zoneManager.zoneStructure.push_back({id, id, {}});
    eng::GameObject::Create("UserController")->AddComponent<UserController>();
  });
}

UserController* WorldTest::LoadWorld(const std::string& scene, const json::value& world) {
  json::object current;
  current[scene] = world;
  // Replaces the whole stored document, so the given scene is its only world.
  eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(current));
  if (!eng::SceneManager::IsRegistered(scene)) RegisterScene(scene);
  eng::SceneManager::LoadScene(scene);
  RunFrames(1);
  return UserController::instance();
}

json::object WorldTest::UnitRecord(int id, std::string_view sid, int x, int z, std::string_view island) {
  json::object r;
  r["sid"] = sid;
  r["id"] = id;
  r["x"] = x;
  r["z"] = z;
  r["rotation"] = 1;
  r["level"] = 1;
  r["upgrade"] = 0;
  r["crafted"] = 0;
  r["formulaId"] = json::array();
  r["capacity"] = 0;
  r["islandName"] = island;
  return r;
}

}  // namespace sky::test
