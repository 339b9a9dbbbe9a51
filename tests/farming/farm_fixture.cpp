/*
 * Builds a small playable island in code and gives the farming tests short ways to place units and
 * to read what the game saved. SetUp prepares settings, configuration and component types;
 * LoadIsland then builds the scene and fills uc_ and wm_, so it must run before a unit is placed.
 * A unit is made as a bare object, gets its kind's component in Restore, and is handed to the
 * island by PlaceAt. The remaining helpers read or change the player's records, stock, quest
 * reports and dialogs through the game's singletons.
 */
#include "farm_fixture.h"

#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "farming/farming_components.h"
#include "workers/workers_components.h"
#include "input/camera_control.h"
#include "input/hand.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "support/bundle_pictures.h"

namespace sky::test {

void FarmTest::SetUp() {
  EngineTest::SetUp();
  // Settings live in memory, so a test neither reads nor leaves anything on disk.
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  if (!builtInConfig_) eng::Resources::AddText("dataJSON/game", std::string(kFarmConfig));
  // Comes after the configuration text is in place, so the game's data is read from it and not
  // kept from an earlier test.
  App::ResetGameJson();
  RegisterWindowComponents();
  RegisterWidgetKitComponents();
  RegisterFarmingComponents();
  RegisterWorkerComponents();
  RegisterHandComponents();
  RegisterCameraControlComponents();
}

void FarmTest::TearDown() {
  // Done before the engine goes down, so the small configuration does not carry over into the next
  // test.
  App::ResetGameJson();
  EngineTest::TearDown();
}

UserController* FarmTest::LoadIsland() {
  // The scene is registered once and later calls reuse it. The builder captures nothing, so it
  // holds no pointer to the test object that first registered it.
  if (!eng::SceneManager::IsRegistered("81"))
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();  // the game's picture tables and unit pictures
      CameraControl::SetUpIslandCamera(eng::GameObject::Create("Main Camera"));
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* island = eng::GameObject::Create("Island1");
      island->AddComponent<Island>();
      eng::GameObject::Create("Units", island);
      auto* hand = eng::GameObject::Create(Hand::kName);
      hand->setLayer(eng::LayerMask::NameToLayer("Unit"));
      hand->setPosition(Hand::kParked);
      hand->AddComponent<eng::SphereCollider>()->radius = 0.3f;
      hand->AddComponent<Hand>();
      auto* root = eng::ui::Root::Create();
      eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
      auto* go = eng::GameObject::Create("WindowManager");
      // The object is switched off while its component is added and filled in, so the manager
      // wakes with its root and window list already set.
      go->SetActive(false);
      auto* wm = go->AddComponent<WindowManager>();
      wm->rootToParent = root->gameObject();
      // No server here: the windows of this play only, not the no-internet window.
      wm->windowsPrefabs = {"HoldWindow",      "SimpleWindow", "ProductFieldWindow", "MegaFieldWindow",
                            "SpeedWindow",     "SpeedWindowAnimTree"};
      go->SetActive(true);
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  eng::SceneManager::LoadScene("81");
  // One frame lets the new objects start before the clock is set and the controller is changed.
  RunFrames(1);
  SetNow(kT0);
  uc_ = UserController::instance();
  // With the built-in configuration the controller keeps its own tutorial phase and level. With
  // the small one the player is at level 1, below the level 5 that seed 102 needs.
  if (!builtInConfig_) {
    uc_->tutorialPhase = -1;
    uc_->userLevel = 1;
  }
  wm_ = WindowManager::instance();
  return uc_;
}

UnitData FarmTest::Record(const std::string& sid, int id, int crafted, std::vector<std::string> formula, int capacity) {
  UnitData d;
  d.sid = sid;
  d.id = id;
  d.crafted = crafted;
  // An empty list leaves formulaId unset, which is not the same as a stored "0".
  if (!formula.empty()) d.formulaId = std::move(formula);
  d.capacity = capacity;
  d.islandName = "Island1";
  return d;
}

// Needs the scene from LoadIsland, since the unit is hung under Island1/Units. The object has a
// picture and a collider but no unit component yet; Restore adds that, because the kind is known
// there.
eng::GameObject* FarmTest::MakeUnitObject(const UnitData& record, float x, float y) {
  eng::GameObject* units = eng::FindObject("Island1/Units");
  auto* go = eng::GameObject::Create(record.sid.value_or("") + "(Clone)", units);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  go->setPosition({x, y, 0});
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = "unit_" + record.sid.value_or("");
  sprite->bounds = {-0.5f, -0.3f, 1, 0.8f};
  go->AddComponent<eng::BoxCollider>()->size = {0.9f, 0.7f, 0.2f};
  return go;
}

void FarmTest::PlaceAt(eng::GameObject* go, const UnitData& record, float x, float y) {
  // The search includes inactive children, so a unit that already has a Replace does not get a
  // second one.
  auto* rep = go->GetComponentInChildren<Replace>(true);
  if (!rep) rep = go->AddComponent<Replace>();
  UnitPool::Instance()->RegistrateLoadUnits(1);
  eng::FindObject("Island1")->GetComponent<Island>()->PlaceOnIsland(go, record);
  // This island has no map: the unit stands where the test puts it, in an open zone.
  go->setPosition({x, y, 0});
  rep->blockState = IReplace::BlockState::FREE;
  // The record is added only if its id is absent, so anything already saved for the unit during
  // placing is not overwritten.
  if (!uc_->unitData.ContainsKey(std::to_string(record.id))) uc_->unitData.Set(std::to_string(record.id), record);
  RunSeconds(0.2);
}

// Returns a copy. An unknown id gives a blank record, so HasRecord is the way to tell a removed
// unit from an empty one.
UnitData FarmTest::SavedRecord(int id) {
  const UnitData* d = UserController::instance()->unitData.Find(std::to_string(id));
  return d ? *d : UnitData();
}

bool FarmTest::HasRecord(int id) { return UserController::instance()->unitData.Find(std::to_string(id)) != nullptr; }

void FarmTest::SetStock(int sid, int count) { Stock::instance()->SetStockValue(sid, count); }
int FarmTest::Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }

// Writes each report as controller, event, id and count, for example "animal storage 30 1", then
// empties the list so the next call starts from here.
std::vector<std::string> FarmTest::TakeReports() {
  QuestManager* q = QuestManager::instance();
  std::vector<std::string> out;
  for (const auto& r : q->reported) out.push_back(r.controller + " " + r.event + " " + r.fId + " " + std::to_string(r.count));
  q->reported.clear();
  return out;
}

// Does nothing when there is no hold window.
void FarmTest::CloseHold() {
  if (HoldWindow* h = WindowManager::instance()->holdWindow()) h->Click(SimpleArgs::button::OK);
}

}  // namespace sky::test
