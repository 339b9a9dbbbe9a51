/*
 * Builds the world in which the unit kind tests run and gives them helpers to place units and read
 * the save. SetUp prepares the store, component types and configuration without loading a scene;
 * LoadIsland then loads one, opens its grid and sets uc_, which RestoreObject and RemovalRecorded
 * use unchecked. Restored units go through the island's own placement, and their records land in
 * the player state that SavedRecord and RemovalRecorded look up. KindsWindowTest adds the windows
 * on top, after the island.
 */
#include "kinds_fixture.h"

#include <algorithm>
#include <random>

#include "core/app.h"
#include "core/lang.h"
#include "core/templates_manager.h"
#include "input/warning_delete_window.h"
#include "ui/widget_kit.h"
#include "units/notification_sample.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "engine/ui/widget.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/world_manager.h"
#include "support/bundle_pictures.h"
#include "support/past_tutorial.h"

namespace sky::test {

// Preferences go to a memory store, so no test sees what another run saved. No scene is loaded
// yet, so a derived fixture can still register more types first.
void KindsTest::SetUp() {
  EngineTest::SetUp();
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  RegisterWidgetKitComponents();
  RegisterPlacementComponents();
  RegisterUnitComponents();
  eng::RegisterPhysicsComponents();
  eng::Resources::AddText("dataJSON/game", std::string(kKindsConfig));
  UsePastTutorialPlayer();
}

void KindsTest::TearDown() {
  EngineTest::TearDown();
}

// Gives a value in 0 to n - 1, or 0 when n is 0 or less. A scripted 9 with n = 4 becomes 3, and -2
// becomes 0. With no script left, the generator's fixed seed repeats the same sequence in each
// run.
int KindsTest::Draw(int n) {
  if (draws_.empty()) return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(gen_);
  const int v = draws_.front();
  draws_.pop_front();
  return std::clamp(v, 0, std::max(0, n - 1));
}

// Looks the island up by name at every call, so no pointer outlives a reload; null when no such
// object exists.
Island* KindsTest::island() const {
  eng::GameObject* go = eng::FindObject("Island1");
  return go ? go->GetComponent<Island>() : nullptr;
}

UserController* KindsTest::LoadIsland() {
  // A scene already registered under this name is kept, but it must contain an Island1 with an
  // Island, since the code below uses it unchecked.
  if (!eng::SceneManager::IsRegistered("81"))
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();  // the game's picture tables and unit pictures
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* go = eng::GameObject::Create("Island1");
      go->AddComponent<Island>();
      eng::GameObject::Create("Units", go);
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  // A 10 x 10 grid in zone 1 (map id 1), open.
  Island* isl = island();
  isl->SetSize(10, 10);
  isl->zoneManager.zoneStructure = {{"1", "1", {}}};
  isl->zoneCount = 1;
  isl->openZones = {"1"};
  // Runs after SetSize, as it marks only the nodes present at this moment.
  for (auto& n : isl->nodes) n.zoneId = 1;
  // Tests write times relative to this clock: an upgrade of kT0 + 3 ends three seconds later.
  SetNow(kT0);
  uc_ = UserController::instance();
  uc_->Islands = {eng::Handle<Island>(island())};
  uc_->userLevel = 1;
  WorldManager::instance()->zonesData.Set("1", "Island1");
  Treasures* t = Treasures::instance();
  t->treasures.UpdateData(*eng::json::parse(kKindsTreasures));
  t->BuildCollections();
  Stock::instance()->limit = 1000;
  return uc_;
}

Unit* KindsTest::RestoreObject(const UnitData& record, Unit* (*add)(eng::GameObject*)) {
  eng::GameObject* units = eng::FindObject("Island1");
  auto* go = eng::GameObject::Create(record.sid.value_or("") + "(Clone)", units);
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = "unit_" + record.sid.value_or("");
  sprite->bounds = {-0.5f, 0, 1, 1};
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->size = {1, 1, 1};
  Unit* unit = add(go);
  unit->sid = record.sid.value_or("");
  // The add callback may have attached its own Replace with flags set, so only a missing one is
  // added.
  if (!go->GetComponent<Replace>()) go->AddComponent<Replace>();
  // The pool is told of one load before the unit is placed, and the short run below lets that load
  // finish.
  UnitPool::Instance()->RegistrateLoadUnits(1);
  island()->PlaceOnIsland(go, record);
  // An existing record is not overwritten, so restoring an id a second time leaves the saved state
  // as it was.
  if (!uc_->unitData.ContainsKey(std::to_string(record.id))) uc_->unitData.Set(std::to_string(record.id), record);
  // Keeps the id counter from standing below an id in use: counter 5 with record 12 becomes 12,
  // with record 3 it stays 5.
  uc_->id = std::max(uc_->id, record.id);
  RunSeconds(0.2);
  return unit;
}

// SID and TYPE are pasted into the JSON text as they are, so neither may hold quotes or
// backslashes. The bounds and collider match those of RestoreObject.
void KindsTest::AddTemplate(const std::string& sid, const std::string& type) {
  const std::string text = R"({"name": ")" + sid + R"(", "components": [
    {"type": "SpriteRenderer", "sprite": "unit_)" + sid + R"(", "bounds": [-0.5, 0, 1, 1]},
    {"type": "BoxCollider", "size": [1, 1, 1]},
    {"type": ")" + type + R"(", "sid": ")" + sid + R"("},
    {"type": "Replace"}]})";
  TemplatesManager::instance()->AddUnit(sid, std::make_shared<const boost::json::value>(*eng::json::parse(text)));
}

// Returns a copy, which stays valid after the unit is destroyed. A missing id yields a default
// record, so use RemovalRecorded to check that a unit is gone.
UnitData KindsTest::SavedRecord(int id) {
  const UnitData* d = UserController::instance()->unitData.Find(std::to_string(id));
  return d ? *d : UnitData();
}

void KindsWindowTest::SetUp() {
  KindsTest::SetUp();
  LoadIsland();
  wm_ = AddWindows();
  // Cleared last, so that tests see only the events they cause themselves.
  QuestManager::instance()->reported.clear();
}

WindowManager* KindsTest::AddWindows() {
  RegisterWindowComponents();
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* go = eng::GameObject::Create("WindowManager");
  // Kept inactive until the root and the window list are set, so the manager does not start
  // without them.
  go->SetActive(false);
  auto* wm = go->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wm->windowsPrefabs = {"SimpleWindow",     "HoldWindow",         "SingleWindow",     "ChangeableWindow",
                        "ModificationWindow", "StorehouseWindow", "ConstructWindow",  "SpeedWindow",
                        "ActionUniversalWindow"};
  go->SetActive(true);
  RunFrames(1);
  return wm;
}

void KindsTest::Pick(Unit* unit) {
  if (App* app = App::instance()) app->pickedUnit = unit ? unit->gameObject() : nullptr;
}

// Needs both halves: a pending change stored under the id whose own id is 0, and no entry left in
// unitData.
bool KindsTest::RemovalRecorded(int id) const {
  const UnitData* d = uc_->currentUnitChanges.Find(std::to_string(id));
  return d && d->id == 0 && !uc_->unitData.ContainsKey(std::to_string(id));
}

}  // namespace sky::test
