/*
 * Builds a small playable island scene on top of the plain engine fixture. SetUp() prepares the
 * store, configuration, layers and component types, and LoadIsland() then registers the scene,
 * loads it and fetches the objects tests work with. A test changes storedWorld or the stored
 * player between the two calls.
 */
#include "support/island_fixture.h"

#include <memory>

#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/raycast_to_unit.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/widget_kit.h"
#include "world/island.h"
#include "support/bundle_pictures.h"
#include "support/past_tutorial.h"

namespace sky {
void RegisterPlacementComponents();
}

namespace sky::test {

void IslandTest::SetUp() {
  EngineTest::SetUp();
  eng::Engine::SetFrameStepOverride(0.02);
  // Replaces the store the base fixture filled, so the login bonus checkpoint written there is not
  // in this one.
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  eng::Resources::AddText("dataJSON/game", config_);
  // The scene builder looks layers up by name, so they have to exist before LoadIsland().
  for (const char* layer : {"World", "Ground", "Unit"}) eng::LayerMask::Add(layer);
  RegisterPlacementComponents();
  RegisterWidgetKitComponents();
  eng::RegisterPhysicsComponents();
  // Static flags outlive a test; setting them here keeps one test's blocked input out of the next.
  RaycastToUnit::canEnter = true;
  RaycastToUnit::blocked = false;
}

void IslandTest::TearDown() {
  eng::Engine::SetFrameStepOverride(0);
  EngineTest::TearDown();
}

void IslandTest::LoadIsland() {
  eng::Prefs::SetString("UserCurrendWorld", storedWorld);
  // A new player starts in the tutorial; these scenes play a player past it.
  if (!eng::Prefs::HasKey("User")) UsePastTutorialPlayer();
  eng::Prefs::Save();
  // The builder captures this and reads the stored values set above, so it must be registered
  // before LoadScene() and used while the fixture lives.
  eng::SceneManager::Register("81", [this](eng::Scene&) {
    AddGamePictures();  // the game's picture tables and unit pictures
    eng::GameObject::Create("App")->AddComponent<App>();
    eng::GameObject::Create("UserController")->AddComponent<UserController>();
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->setLocalPosition({0, 0, -10});
    camGo->AddComponent<eng::Camera>()->orthographicSize = 4;
    auto* plane = eng::GameObject::Create("WorldPlane");
    plane->setLayer(eng::LayerMask::NameToLayer("World"));
    plane->AddComponent<eng::BoxCollider>()->size = {200, 200, 0.01f};
    auto* islandGo = eng::GameObject::Create("Island1");
    islandGo->setLocalPosition({0, 2.5f, 0});
    islandGo->setLayer(eng::LayerMask::NameToLayer("Ground"));
    auto* ground = islandGo->AddComponent<eng::BoxCollider2D>();
    // With the island at y 2.5 the offset puts the collider's centre at y 0.05, so unscaled it
    // covers x from -4.5 to 4.5 and y from -2.45 to 2.55.
    ground->size = {9, 5};
    ground->offset = {0, -2.45f};
    auto* is = islandGo->AddComponent<Island>();
    is->SetSize(20, 20);
    is->objectsSortLevel = "Objects";
    AddToScene(camGo, islandGo);
  });
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  // Fetched after the first frame, once the scene's objects exist. The fixture does not own these
  // pointers.
  app = App::instance();
  uc = UserController::instance();
  uc->tutorialPhase = -1;
  island = eng::FindObject("Island1")->GetComponent<Island>();
  cam = eng::Camera::main();
  stock = Stock::instance();
}

// The three helpers use the same pointer id 0, so a Down, Move and Up form one gesture.
void IslandTest::Down(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Down, p}); }
void IslandTest::Move(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Move, p}); }
void IslandTest::Up(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Up, p}); }

}  // namespace sky::test
