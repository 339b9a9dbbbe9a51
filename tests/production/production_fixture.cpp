/*
 * Builds the small island world that the production tests run in and puts units on it. SetUp
 * prepares what the scene reads (screen, empty preferences, texts, configuration), then LoadIsland
 * creates the scene and stores its window manager and user controller in wm_ and uc_. Placing,
 * picking and looking up records or windows all work on that scene's objects, so LoadIsland has to
 * come first.
 */
#include "production_fixture.h"

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "support/bundle_pictures.h"

namespace sky::test {

void ProductionTest::SetUp() {
  EngineTest::SetUp();
  eng::Device::SetScreenSize(720, 1280);
  // Saves go to memory, so each test starts without a stored player and leaves none behind.
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  // The clock's server is not there; the quick check answers, so no wait window opens.
  NetworkManager::SetQuickCheckOverride([] { return true; });
  eng::Resources::AddText("dataJSON/game", std::string(kProductionConfig));
}

void ProductionTest::TearDown() {
  // The override is static and would outlive the test, so it is emptied here.
  NetworkManager::SetQuickCheckOverride({});
  EngineTest::TearDown();
}

UserController* ProductionTest::LoadIsland() {
  // The scene is registered once, but its builder runs on every load, so a test may call
  // LoadIsland again to replace the island.
  if (!eng::SceneManager::IsRegistered("81"))
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();  // the game's picture tables and unit pictures
      auto* cam = eng::GameObject::Create("Main Camera");
      cam->setTag("MainCamera");
      cam->setPosition({0, 1, -10});
      cam->AddComponent<eng::Camera>()->orthographicSize = 2.5f;
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* island = eng::GameObject::Create("Island1");
      island->AddComponent<Island>();
      eng::GameObject::Create("Units", island);
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
      eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
      eng::ui::Root* root = eng::ui::Root::Create();
      auto* wmGo = eng::GameObject::Create("WindowManager");
      // Kept inactive while its root and window list are filled in, so that the manager does not
      // start with them empty.
      wmGo->SetActive(false);
      auto* wm = wmGo->AddComponent<WindowManager>();
      wm->rootToParent = root->gameObject();
      // No game server answers the clock here: the scene has no no-internet or wait window, so
      // the clock keeps asking on its own and the tests' windows stay the only ones open.
      for (const char* name : WindowManager::kWindowNames)
        if (std::string_view(name) != "NoInternetWindow" && std::string_view(name) != "WaitToLoadWindow")
          wm->windowsPrefabs.emplace_back(name);
      wmGo->SetActive(true);
    });
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  // Fetched anew after each load, since the pointers from an earlier scene no longer hold.
  wm_ = WindowManager::instance();
  SetNow(kT0);
  uc_ = UserController::instance();
  uc_->tutorialPhase = -1;
  return uc_;
}

Building* ProductionTest::Restore(const UnitData& record) {
  // The record's sid picks the configuration, so this also restores the mills, such as 210.
  return Place<Building>(record);
}

// Takes a plain function that adds the component, so that the Place template stays a thin wrapper
// and this body is compiled once.
Unit* ProductionTest::PlaceUnit(const UnitData& record, Unit* (*add)(eng::GameObject*)) {
  eng::GameObject* units = eng::FindObject("Island1/Units");
  auto* go = eng::GameObject::Create(record.sid.value_or("") + "(Clone)", units);
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = "building_201";  // the bakery's picture
  sprite->bounds = {-1, 0, 2, 2};
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->size = {2, 2, 1};
  box->center = {0, 1, 0};
  Unit* unit = add(go);
  // Set before the unit is placed, because the sid names its configuration.
  unit->sid = record.sid.value_or("");
  go->AddComponent<Replace>();
  UnitPool::Instance()->RegistrateLoadUnits(1);
  eng::FindObject("Island1")->GetComponent<Island>()->PlaceOnIsland(go, record);
  // A record already saved under this id wins over the one passed in, so different units need
  // different ids.
  if (!uc_->unitData.ContainsKey(std::to_string(record.id))) uc_->unitData.Set(std::to_string(record.id), record);
  RunSeconds(0.2);
  return unit;
}

void ProductionTest::Pick(Unit* unit) { App::instance()->pickedUnit = unit->gameObject(); }

UnitData ProductionTest::SavedRecord(int id) {
  // Reads the controller's live records, not the stored preferences; an unknown id gives a default
  // record.
  const UnitData* d = UserController::instance()->unitData.Find(std::to_string(id));
  return d ? *d : UnitData();
}

bool ProductionTest::IsOpen(std::string_view windowName) {
  WindowManager* wm = WindowManager::instance();
  // The list may hold empty handles, so each is tested before its name is read.
  for (const auto& h : wm->openWindows)
    if (h && h->name() == windowName) return true;
  return false;
}

}  // namespace sky::test
