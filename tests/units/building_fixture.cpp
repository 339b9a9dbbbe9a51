/*
 * Builds the island scene for the unit tests and puts buildings into it. SetUp installs an empty
 * in-memory store and the small configuration before a test loads anything. LoadIsland then
 * creates the scene and keeps its UserController in uc_, which Restore needs along with the
 * Island1/Units object, so a test calls them in that order.
 */
#include "building_fixture.h"

#include "core/app.h"
#include "core/lang.h"
#include "core/timer.h"
#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "support/bundle_pictures.h"

namespace sky::test {

void BuildingTest::SetUp() {
  EngineTest::SetUp();
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  eng::Resources::AddText("dataJSON/game", std::string(kUnitsConfig));
}

void BuildingTest::TearDown() {
  EngineTest::TearDown();
}

UserController* BuildingTest::LoadIsland() {
  // A test may load the island several times. The builder is registered once, while the scene is
  // built anew at each call and the store keeps what was saved before.
  if (!eng::SceneManager::IsRegistered("81"))
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();  // the game's picture tables and unit pictures
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* island = eng::GameObject::Create("Island1");
      island->AddComponent<Island>();
      eng::GameObject::Create("Units", island);
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  // Set after the frame, so that Now() is exactly kT0 on return, also after a reload.
  SetNow(kT0);
  uc_ = UserController::instance();
  return uc_;
}

Building* BuildingTest::Restore(const UnitData& record) {
  eng::GameObject* units = eng::FindObject("Island1/Units");
  auto* go = eng::GameObject::Create(record.sid.value_or("") + "(Clone)", units);
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = "building_201";  // the bakery's picture
  sprite->bounds = {-1, 0, 2, 2};
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->size = {2, 2, 1};
  box->center = {0, 1, 0};
  auto* building = go->AddComponent<Building>();
  building->sid = record.sid.value_or("");
  go->AddComponent<Replace>();
  UnitPool::Instance()->RegistrateLoadUnits(1);
  eng::FindObject("Island1")->GetComponent<Island>()->PlaceOnIsland(go, record);
  // A record already held under this id stays as it is, so a building restored from a save, or a
  // second one with the same id, does not overwrite it.
  if (!uc_->unitData.ContainsKey(std::to_string(record.id))) uc_->unitData.Set(std::to_string(record.id), record);
  RunSeconds(0.2);  // the first frame, then the all-units-loaded call 0.1 s later
  return building;
}

eng::Camera* BuildingTest::MainCamera(eng::Vec3 position) {
  auto* go = eng::GameObject::Create("Main Camera");
  go->setTag("MainCamera");
  go->setPosition(position);
  return go->AddComponent<eng::Camera>();
}

// Returns a copy. An unknown id gives a default UnitData and not a failure, so a test that needs
// the record must check its values.
UnitData BuildingTest::SavedRecord(int id) {
  const UnitData* d = UserController::instance()->unitData.Find(std::to_string(id));
  return d ? *d : UnitData();
}

}  // namespace sky::test
