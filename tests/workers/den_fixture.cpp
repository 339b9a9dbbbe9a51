/*
 * Builds the world the den tests run in and puts units on it. SetUp registers the layer,
 * components, texts and config first, then LoadIsland loads scene "81" and fills uc, stock and wm,
 * which the restoring helpers depend on. Units enter through a UnitData record placed on the
 * island, either from a template (RestoreDen, Worker) or from a hand-built object (BareUnit, then
 * RestoreBare). These helpers then run 0.3 seconds of frames, so a test gets the unit after its
 * components have had time to run.
 */
#include "den_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/app.h"
#include "core/lang.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui/widget.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "support/bundle_pictures.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/widget_kit.h"
#include "ui/button_manager.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "workers/factory.h"
#include "workers/worker_unit.h"
#include "workers/workers_components.h"
#include "world/island.h"
#include "world/world_manager.h"
#include "support/past_tutorial.h"

namespace sky {
// Declared in sky rather than sky::test, so that the unqualified call in SetUp resolves to the
// function of the outer namespace.
void RegisterPlacementComponents();
}

namespace sky::test {

namespace {
// Entries refer to each other by storage id: 701 requires two of 90 and one of 2, and gives two of
// 10. Entries 702 and 703 repeat 700 except for jobtime, "0" and "1.5" against "30", and share its
// title key, so one text serves all three. Entry 180 has three steps under devel, with obj, req
// and rew keyed alike by "1" to "3"; a new step needs all three.
constexpr std::string_view kDenConfig = R"({
  "storage": {
    "2": {"type": "Energy", "title": "storage:2:title", "preview": "energy"},
    "3": {"type": "Coins", "preview": "coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "10": {"type": "Material", "preview": "wood"},
    "90": {"type": "Material", "title": "storage:90:title", "preview": "stone", "view": "wood"},
    "164": {"type": "Material", "area": {"w": "1", "h": "1"}},
    "180": {"type": "Factory", "title": "storage:180:title", "area": {"w": "2", "h": "2"}, "treasure": "",
            "devel": {"obj": {"1": {"3": 10, "164": 2}, "2": {"3": 10, "164": 1}, "3": {"3": 10}},
                      "req": {"1": {"t": 60}, "2": {"t": 120}, "3": {"t": 30}},
                      "rew": {"1": {"164": "2", "3": "100"}, "2": {"4": "5"}, "3": {"4": "5"}}}},
    "700": {"type": "Resource", "title": "storage:700:title", "jobtime": "30", "require": {"2": "5"},
            "outs": {"10": "1"}},
    "701": {"type": "Resource", "title": "storage:701:title", "jobtime": "45", "require": {"90": "2", "2": "1"},
            "outs": {"10": "2"}},
    "702": {"type": "Resource", "title": "storage:700:title", "jobtime": "0", "require": {"2": "5"}, "outs": {"10": "1"}},
    "703": {"type": "Resource", "title": "storage:700:title", "jobtime": "1.5", "require": {"2": "5"}, "outs": {"10": "1"}}
  },
  "levels": [{"experience": 0}, {"experience": 100}, {"experience": 200}],
  "crafting": {},
  "ach": {}
})";

// Text that does not parse becomes a JSON null inside a valid pointer, so the caller gets a
// template object either way. A file that cannot be opened reads as empty text.
TemplatesManager::Template Bundled(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::make_shared<const boost::json::value>(
      eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {})).value_or(nullptr));
}
}  // namespace

void DenTest::SetUp() {
  EngineTest::SetUp();
  // Installed before LoadIsland writes the "User" entry, which therefore lands in this store.
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({{"storage:180:title", "Workers' den"}, {"flash:1449658818150", "Find a worker"},
                  {"flash:1382952379828", "More workers"}, {"flash:1403882956073", "Take"},
                  {"flash:1466589126218", "Uses left: "}, {"storage:2:title", "Energy"},
                  {"storage:90:title", "Planks"}, {"storage:700:title", "Crystal"},
                  {"flash:1382952380233", "Stage"}, {"flash:1393580216438", "Upgrade"},
                  {"flash:1393581333469", "Income:"}, {"flash:1382952380104", "Speed up"}},
                 "en");
  // The name has to exist before BareUnit looks the layer up by it.
  eng::LayerMask::Add("Unit");
  RegisterWidgetKitComponents();
  RegisterPlacementComponents();
  RegisterUnitComponents();
  RegisterWorkerComponents();
  RegisterWindowComponents();
  // The windows' action buttons ("ButtonAction") are the HUD's button handler.
  eng::ComponentTypes::Register<ButtonManager>();
  eng::RegisterPhysicsComponents();
  eng::Resources::AddText("dataJSON/game", std::string(kDenConfig));
}

void DenTest::LoadIsland(bool friendWorld) {
  // The saved user is written before the scene loads, so it is already in place when the scene's
  // components start.
  boost::json::value doc = PastTutorialUser();
  doc.as_object()["tPhase"] = -1;
  eng::Prefs::SetString("User", eng::json::serialize(doc));
  // A registration may remain from an earlier call, so it is made only once. The builder can thus
  // outlive the fixture that registered it, which is why it captures the assets path by value and
  // nothing of the fixture.
  if (!eng::SceneManager::IsRegistered("81"))
    eng::SceneManager::Register("81", [assets = AssetsRoot()](eng::Scene&) {
      AddGamePictures();
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* camGo = eng::GameObject::Create("Main Camera");
      camGo->setTag("MainCamera");
      camGo->setLocalPosition({0, 0, -10});
      camGo->AddComponent<eng::Camera>()->orthographicSize = 4;
      camGo->AddComponent<CameraControl>();
      auto* tm = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
      // RestoreUnit instantiates by these ids; restoring another id through it needs a template
      // added here.
      tm->AddUnit("164", Bundled(assets / "bundles/workers/templates/164.json"));
      tm->AddUnit("180", Bundled(assets / "bundles/buildings/templates/180.json"));
      eng::GameObject::Create("Arrow");  // the scene's marking arrow
      auto* go = eng::GameObject::Create("Island1");
      go->AddComponent<Island>();
      eng::GameObject::Create("Units", go);
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
  // The clock is set ahead of the load, so the scene starts at kDenT0.
  SetNow(kDenT0);
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  if (App* app = App::instance()) app->isFriendWorld = friendWorld;
  Island* isl = island();
  isl->SetSize(12, 12);
  // One zone, "1", covers the whole island and is open. The loop marks the nodes present at that
  // moment, so it must follow SetSize, and PathGridChanged comes last to announce the finished
  // grid.
  isl->zoneManager.zoneStructure = {{"1", "1", {}}};
  isl->zoneCount = 1;
  isl->openZones = {"1"};
  for (auto& n : isl->nodes) n.zoneId = 1;
  isl->PathGridChanged();
  uc = UserController::instance();
  uc->Islands = {eng::Handle<Island>(isl)};
  WorldManager::instance()->zonesData.Set("1", "Island1");
  stock = Stock::instance();
  stock->limit = 100000;

  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* wmo = eng::GameObject::Create("WindowManager");
  // Kept inactive until the root and the window list are assigned, so that activation finds both
  // filled in.
  wmo->SetActive(false);
  wm = wmo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wm->windowsPrefabs = {"SimpleWindow", "FactoryWindow", "FurryWorkWindow", "ConstructWindow", "SpeedWindow",
                        "BankWindowSpecial", "BankWindow", "PetWindow", "PetToyFoodWindow", "TerritoryHelpWindow",
                        "SpeedWindowAnimTree", "OpenZoneWindow", "EventMessageWindow", "MiningWindow",
                        "MoneyhouseWindow"};
  wmo->SetActive(true);
  RunFrames(1);
}

// Looked up by name on every call instead of cached, so it follows scene reloads; null when there
// is no such object or it has no Island.
Island* DenTest::island() {
  eng::GameObject* go = eng::FindObject("Island1");
  return go ? go->GetComponent<Island>() : nullptr;
}

namespace {
// Places a templated unit as if it came from a save. The cell is cut to whole numbers, so {4.7, 2}
// is recorded as 4, 2. The same record goes to the island and to unitData, which keeps the two in
// agreement.
eng::GameObject* RestoreUnit(UserController* uc, Island* island, const std::string& sid, eng::Vec2 cell, int id, int level, int upgrade) {
  eng::GameObject* go = TemplatesManager::instance()->InstantiateUnit(sid);
  const UnitData record(sid, id, int(cell.x), int(cell.y), 1, level, upgrade, 0, {"0"}, 0, "Island1");
  UnitPool::Instance()->RegistrateLoadUnits(1);
  island->PlaceOnIsland(go, record);
  if (Replace* r = go->GetComponentInChildren<Replace>()) r->blockState = IReplace::BlockState::FREE;
  uc->unitData.Set(std::to_string(id), record);
  // Keeps the counter at or above each restored id: with uc->id at 3, restoring id 7 raises it to
  // 7, and restoring id 5 next leaves it at 7.
  uc->id = std::max(uc->id, id);
  return go;
}
}  // namespace

Factory* DenTest::RestoreDen(int level, int upgrade, int id) {
  eng::GameObject* go = RestoreUnit(uc, island(), "180", {4, 4}, id, level, upgrade);
  // Held by handle while frames run, since the component could go away meanwhile; the raw pointer
  // is taken only afterwards.
  eng::Handle<Factory> den(go->GetComponentInChildren<Factory>());
  RunSeconds(0.3);
  return den.get();
}

// Makes a unit without a template, and without Replace or a record. The caller can add components
// to it before RestoreBare places it.
eng::GameObject* DenTest::BareUnit(const std::string& sid) {
  auto* go = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1"));
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = "unit_" + sid;
  // Spans -0.44 to 0.44 across, so the sprite is centred on the origin, and 0 to 1.15 upwards.
  sprite->bounds = {-0.44f, 0, 0.88f, 1.15f};  // standing on its origin, as every unit does
  go->AddComponent<eng::BoxCollider>()->size = {0.8f, 0.8f, 1};
  return go;
}

void DenTest::RestoreBare(eng::GameObject* go, const std::string& sid, eng::Vec2 cell, int level, int upgrade,
                          int crafted, const std::string& fId, bool fromShop) {
  auto* rep = go->AddComponent<Replace>();
  // Set before placement, so the flag is already there when PlaceOnIsland handles the unit.
  rep->fromShop = fromShop;
  const int id = ++bareIds_;
  const UnitData record(sid, id, int(cell.x), int(cell.y), 1, level, upgrade, crafted, {fId}, 0, "Island1");
  UnitPool::Instance()->RegistrateLoadUnits(1);
  island()->PlaceOnIsland(go, record);
  rep->blockState = IReplace::BlockState::FREE;
  // A unit from the shop gets no entry in unitData, though it still uses up an id and raises
  // uc->id below.
  if (!fromShop) uc->unitData.Set(std::to_string(id), record);
  uc->id = std::max(uc->id, id);
  RunSeconds(0.3);
}

WorkerUnit* DenTest::Worker(eng::Vec2 cell, int id) {
  eng::GameObject* go = RestoreUnit(uc, island(), "164", cell, id, 0, 0);
  eng::Handle<WorkerUnit> w(go->GetComponentInChildren<WorkerUnit>());
  RunSeconds(0.3);
  return w.get();
}

// Call it after SetUp, which would otherwise put its own short table back. The bundled texts are
// loaded first and the three titles written over them, so those hold whatever the file says; if
// the file does not parse, they are the only texts.
void DenTest::ForPictures() {
  std::ifstream in(AssetsRoot() / "bundles/lang/en.json");
  boost::json::value table = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {})).value_or(nullptr);
  Lang::Table texts;
  if (const boost::json::object* o = table.if_object())
    for (const auto& [key, text] : *o) texts[std::string(key)] = eng::json::asString(text);
  texts["storage:700:title"] = "Crystal";
  texts["storage:701:title"] = "Old log";
  texts["storage:90:title"] = "Planks";
  Lang::SetTable(std::move(texts), "en");
  InstallBundlePictures();
}

void DenTest::Pick(eng::GameObject* unit) {
  if (App* app = App::instance()) app->pickedUnit = unit;
}

// Searches from the object that carries the Factory, which may itself be a child of the unit's
// root, since RestoreDen looks for it among children.
ConstructConfirm* DenTest::Bubble(const Factory* den) {
  return den->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
}

// Looks only beneath the unit's direct children that are switched on. A sample on the unit itself
// does not count, nor does one under a child that is switched off.
bool DenTest::Notice(const eng::GameObject* unit) {
  for (eng::GameObject* child : unit->children())
    if (child->activeSelf() && child->GetComponentInChildren<NotificationSample>()) return true;
  return false;
}

}  // namespace sky::test
