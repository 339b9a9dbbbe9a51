/*
 * Builds the scene the shop tests run in and drives it with simulated touches. SetUp only
 * registers components and settings, so a test must call LoadIsland before it uses the window
 * manager, the stock or PlaceBuilding. Loading the island creates the objects of AddToScene, and
 * LoadIsland then picks up the window manager and the UI root from them. Time comes from the
 * UnixTime instance, which SetNow writes and Now reads.
 */
#include "shop_fixture.h"

#include <boost/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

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
#include "ui/tool_tip_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {
void RegisterUnitComponents();
}  // namespace sky

namespace sky::test {

namespace {
// Building 200 as its bundle holds it.
constexpr const char* kBuildingTemplate = R"({"name": "200", "active": true, "components": [
  {"type": "SpriteRenderer", "sprite": "building_201", "bounds": [-1, 0, 2, 2]},
  {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 1]},
  {"type": "Building", "sid": "200"}, {"type": "ProdwindowShift"}]})";
}  // namespace

void ShopTest::SetUp() {
  IslandTest::SetUp();
  eng::Device::SetScreenSize(720, 1280);
  RegisterWindowComponents();
  RegisterHudComponents();
  RegisterUnitComponents();
  // The override is static and outlives the test, so TearDown clears it. It reports a connection
  // without asking the network.
  NetworkManager::SetQuickCheckOverride([] { return true; });
  eng::Prefs::SetString("LastSceneName", "81");
}

// The new entries go right after the opening brace, ahead of item "2", which is why they must end
// in a comma. The anchor has to match the configuration's text exactly, including the space.
std::string ShopConfigWith(std::string_view entries) {
  std::string config(kShopConfig);
  const std::string anchor = R"("storage": {)";
  config.insert(config.find(anchor) + anchor.size(), entries);
  return config;
}

void ShopTest::UseEnglishTexts() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
  std::stringstream text;
  text << in.rdbuf();
  Lang::Table table;
  const boost::json::value texts = boost::json::parse(text.str());
  // Entries that are not strings are skipped, since the table holds plain text only.
  for (const auto& [key, value] : texts.as_object())
    if (value.is_string()) table.emplace(std::string(key), std::string(value.as_string()));
  Lang::SetTable(std::move(table), "en");
}

void ShopTest::TearDown() {
  NetworkManager::SetQuickCheckOverride({});
  IslandTest::TearDown();
}

void ShopTest::AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) {
  camera->AddComponent<RaycastToUnit>();
  eng::GameObject::Create("Units", islandGo);
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* r = eng::ui::Root::Create();
  eng::GameObject::Create("ToolTipManager", r->gameObject())->AddComponent<ToolTipManager>();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // The manager stays inactive until its root and window names are filled in, so it does not start
  // up with an empty list.
  wmGo->SetActive(false);
  auto* w = wmGo->AddComponent<WindowManager>();
  w->rootToParent = r->gameObject();
  // No game server here: the clock's failed time request finds no no-internet window to open.
  for (const char* name : WindowManager::kWindowNames)
    if (std::string_view(name) != "NoInternetWindow") w->windowsPrefabs.emplace_back(name);
  wmGo->SetActive(true);
}

void ShopTest::LoadIsland(bool hud) {
  IslandTest::LoadIsland();
  SetNow(kT0);
  wm = WindowManager::instance();
  root = eng::FindObjectOfType<eng::ui::Root>();
  // All four ids share one building template, even the decor ones. Only the name and the sid
  // differ, and the sid is written to component index 2, so the Building entry must stay third in
  // the template.
  for (const char* sid : {"200", "201", "500", "501"}) {
    if (!fixtureTemplates_) continue;
    boost::json::value t = boost::json::parse(kBuildingTemplate);
    t.as_object()["name"] = sid;
    t.as_object()["components"].as_array()[2].as_object()["sid"] = sid;
    TemplatesManager::instance()->AddUnit(sid, std::make_shared<const boost::json::value>(std::move(t)));
  }
  if (hud) {
    BuildHud(root->gameObject());
    RunFrames(2);
  }
}

// Needs LoadIsland first, for the template and the "Island1/Units" parent. The pool is told to
// expect one unit before that unit is placed.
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
  // Adds the record only if placing the unit did not, so an existing one is never overwritten.
  if (!uc->unitData.ContainsKey(std::to_string(id))) uc->unitData.Set(std::to_string(id), record);
  RunSeconds(0.2);
  return b;
}

eng::Vec2 ShopTest::ScreenOf(eng::GameObject* ui) {
  const eng::Vec3 p = ui->position();
  eng::ui::Root* r = ui->GetComponentInParent<eng::ui::Root>();
  // Without a root, the widget's position is taken from the centre of the 720 x 1280 screen with y
  // pointing up: (100, 40) becomes (460, 600).
  return r ? r->UiToScreen({p.x, p.y}) : eng::Vec2{360 + p.x, 640 - p.y};
}

void ShopTest::Tap(eng::GameObject* ui) {
  Down(ScreenOf(ui));
  // Press and release fall in separate frames, so the input code sees each of them.
  RunFrames(1);
  Up(ScreenOf(ui));
  RunFrames(1);
}

void ShopTest::TapWorld(eng::Vec3 world) {
  const eng::Vec3 at = eng::Camera::main()->WorldToScreenPoint(world);
  Down({at.x, at.y});
  RunFrames(1);
  Up({at.x, at.y});
  RunFrames(1);
}

eng::Vec2 ShopTest::PressAndDragLeft(eng::GameObject* ui, int steps) {
  eng::Vec2 at = ScreenOf(ui);
  Down(at);
  RunFrames(1);
  // Moving in small steps gives a drag rather than a jump: 5 steps end 100 pixels to the left. The
  // caller has to release the finger.
  for (int i = 0; i < steps; ++i) {
    at.x -= 20;
    Move(at);
    RunFrames(1);
  }
  return at;
}

// Writes the time without raising the sync event; a test of a re-sync raises it itself.
void ShopTest::SetNow(int t) { UnixTime::instance()->serverTime = t; }
int ShopTest::Now() { return static_cast<int>(UnixTime::instance()->serverTime); }

}  // namespace sky::test
