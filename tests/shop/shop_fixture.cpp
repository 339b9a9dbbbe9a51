#include "shop_fixture.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {
void RegisterUnitComponents();
void RegisterPlacementComponents();
}  // namespace sky

namespace sky::test {

namespace {
// Building 200 as its bundle holds it.
constexpr const char* kBuildingTemplate = R"({"name": "200", "active": true, "components": [
  {"type": "SpriteRenderer", "sprite": "bakery", "bounds": [-1, 0, 2, 2]},
  {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 1]},
  {"type": "Building", "sid": "200"}, {"type": "ProdwindowShift"}]})";
}  // namespace

void ShopTest::SetUp() {
  EngineTest::SetUp();
  eng::Engine::SetFrameStepOverride(0.02);
  eng::Device::SetScreenSize(720, 1280);
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  eng::Resources::AddText("dataJSON/game", std::string(kShopConfig));
  for (const char* layer : {"World", "Ground", "Unit"}) eng::LayerMask::Add(layer);
  RegisterWindowComponents();
  RegisterWidgetKitComponents();
  RegisterHudComponents();
  RegisterUnitComponents();
  RegisterPlacementComponents();
  eng::RegisterPhysicsComponents();
  RaycastToUnit::canEnter = true;
  RaycastToUnit::blocked = false;
  NetworkManager::SetQuickCheckOverride([] { return true; });
  eng::Prefs::SetString("UserCurrendWorld",
                        R"({"81": {"isTreasureIsland": 0, "zones": {"1": "Island1"}, "islandStock": {}, "units": {}}})");
  eng::Prefs::SetString("LastSceneName", "81");
}

void ShopTest::TearDown() {
  NetworkManager::SetQuickCheckOverride({});
  eng::Engine::SetFrameStepOverride(0);
  EngineTest::TearDown();
}

void ShopTest::LoadIsland() {
  eng::SceneManager::Register("81", [](eng::Scene&) {
    eng::GameObject::Create("App")->AddComponent<App>();
    eng::GameObject::Create("UserController")->AddComponent<UserController>();
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->setLocalPosition({0, 0, -10});
    camGo->AddComponent<eng::Camera>()->orthographicSize = 4;
    camGo->AddComponent<RaycastToUnit>();
    auto* plane = eng::GameObject::Create("WorldPlane");
    plane->setLayer(eng::LayerMask::NameToLayer("World"));
    plane->AddComponent<eng::BoxCollider>()->size = {200, 200, 0.01f};
    auto* islandGo = eng::GameObject::Create("Island1");
    islandGo->setLocalPosition({0, 2.5f, 0});
    islandGo->setLayer(eng::LayerMask::NameToLayer("Ground"));
    auto* ground = islandGo->AddComponent<eng::BoxCollider2D>();
    ground->size = {9, 5};
    ground->offset = {0, -2.45f};
    auto* is = islandGo->AddComponent<Island>();
    is->SetSize(20, 20);
    is->objectsSortLevel = "Objects";
    eng::GameObject::Create("Units", islandGo);
    eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    auto* r = eng::ui::Root::Create();
    auto* wmGo = eng::GameObject::Create("WindowManager");
    wmGo->SetActive(false);
    auto* w = wmGo->AddComponent<WindowManager>();
    w->rootToParent = r->gameObject();
    // No game server here: the clock's failed time request finds no no-internet window to open.
    for (const char* name : WindowManager::kWindowNames)
      if (std::string_view(name) != "NoInternetWindow") w->windowsPrefabs.emplace_back(name);
    wmGo->SetActive(true);
  });
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  SetNow(kT0);
  app = App::instance();
  uc = UserController::instance();
  uc->tutorialPhase = -1;
  stock = Stock::instance();
  wm = WindowManager::instance();
  island = eng::FindObject("Island1")->GetComponent<Island>();
  root = eng::FindObjectOfType<eng::ui::Root>();
  for (const char* sid : {"200", "201", "500", "501"}) {
    boost::json::value t = boost::json::parse(kBuildingTemplate);
    t.as_object()["name"] = sid;
    t.as_object()["components"].as_array()[2].as_object()["sid"] = sid;
    TemplatesManager::instance()->AddUnit(sid, std::make_shared<const boost::json::value>(std::move(t)));
  }
}

Building* ShopTest::PlaceBuilding(int id, int level) {
  UnitData record;
  record.sid = "200";
  record.id = id;
  record.x = 4;
  record.z = 5;
  record.level = level;
  record.formulaId = {"0"};
  auto* go = eng::Instantiate(*TemplatesManager::instance()->GetUnit("200"), eng::FindObject("Island1/Units"));
  go->AddComponent<Replace>();
  auto* b = go->GetComponent<Building>();
  UnitPool::Instance()->RegistrateLoadUnits(1);
  island->PlaceOnIsland(go, record);
  if (!uc->unitData.ContainsKey(std::to_string(id))) uc->unitData.Set(std::to_string(id), record);
  RunSeconds(0.2);
  return b;
}

void ShopTest::SetNow(int t) { UnixTime::instance()->serverTime = t; }
int ShopTest::Now() { return static_cast<int>(UnixTime::instance()->serverTime); }

}  // namespace sky::test
