#include "placement_fixture.h"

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
#include "input/confirm_replace_panel.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "input/warning_delete_window.h"
#include "ui/widget_kit.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky::test {

const char* const kPlacementConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "100": {"type": "Building", "area": {"w": 3, "h": 3}},
    "101": {"type": "Decor", "area": {"w": "3", "h": "1"}},
    "102": {"type": "Decor", "area": {"w": 2, "h": 2}},
    "103": {"type": "Decor"},
    "104": {"type": "Building", "area": {"w": 2, "h": 3}}
  }
})";

void PlacementTest::SetUp() {
  EngineTest::SetUp();
  eng::Engine::SetFrameStepOverride(0.02);
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  Lang::SetTable({}, "en");
  eng::Resources::AddText("dataJSON/game", kPlacementConfig);
  for (const char* layer : {"World", "Ground", "Unit"}) eng::LayerMask::Add(layer);
  RegisterPlacementComponents();
  RegisterWidgetKitComponents();
  eng::RegisterPhysicsComponents();
  RaycastToUnit::canEnter = true;
  RaycastToUnit::blocked = false;
  storedWorld = R"({"81": {"isTreasureIsland": 0, "zones": {"1": "Island1"}, "islandStock": {}, "units": {}}})";
}

void PlacementTest::TearDown() {
  eng::Engine::SetFrameStepOverride(0);
  EngineTest::TearDown();
}

void PlacementTest::LoadIsland() {
  eng::Prefs::SetString("UserCurrendWorld", storedWorld);
  eng::Prefs::Save();
  eng::SceneManager::Register("81", [](eng::Scene&) {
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
    ground->size = {9, 5};
    ground->offset = {0, -2.45f};
    auto* is = islandGo->AddComponent<Island>();
    is->SetSize(20, 20);
    is->objectsSortLevel = "Objects";
  });
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  app = App::instance();
  uc = UserController::instance();
  uc->tutorialPhase = -1;
  island = eng::FindObject("Island1")->GetComponent<Island>();
  cam = eng::Camera::main();
  stock = Stock::instance();
}

namespace {
Replace* MakeUnit(Island* island, const std::string& sid, const std::string& type, eng::Vec2 cell,
                  const std::function<Unit*(eng::GameObject*)>& make) {
  auto* root = eng::GameObject::Create(sid + "(Clone)", island->gameObject());
  const eng::Vec2 local = Replace::CellLocalPosition(cell);
  root->setLocalPosition({local.x, local.y, 0});
  auto* go = eng::GameObject::Create("Unit", root);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  Unit* unit = make ? make(go) : go->AddComponent<Unit>();
  unit->sid = sid;
  unit->type = type;
  unit->unitName = "Unit " + sid;
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = sid;
  sprite->bounds = {-0.5f, -0.6f, 1, 1};
  sprite->sortingLayerName = "Objects";
  auto* collider = go->AddComponent<eng::BoxCollider>();
  collider->size = {1, 1, 0.1f};
  auto* r = go->AddComponent<Replace>();
  r->positionInGrid = cell;
  r->unitIsland = island;
  r->LoadGridLength();
  r->SetGridLength();
  return r;
}
}  // namespace

Replace* PlacementTest::PlaceUnit(const std::string& sid, eng::Vec2 cell, int id, const std::string& type) {
  Replace* r = MakeUnit(island, sid, type, cell, makeUnit);
  r->id = id;
  const eng::Vec2 len = r->Footprint();
  for (int x = int(cell.x); x < cell.x + len.x; ++x)
    for (int y = int(cell.y); y < cell.y + len.y; ++y)
      if (Island::GridNode* n = island->Node(x, y)) {
        n->isWall = true;
        n->obj.emplace_back(r->Root());
      }
  return r;
}

Replace* PlacementTest::ShopUnit(const std::string& sid, eng::Vec2 cell, int priceWhat, int priceCount,
                                 const std::string& type, bool tile) {
  Replace* r = MakeUnit(island, sid, type, cell, makeUnit);
  r->isTile = tile;
  if (tile)  // a ground tile covers its one cell
    r->GetComponent<SpriteRenderer>()->bounds = {-Replace::kCellWidth * 0.5f, -Replace::kCellHeight, Replace::kCellWidth,
                                                 Replace::kCellHeight};
  r->priceWhat = priceWhat;
  r->priceCount = priceCount;
  r->fromShop = true;
  RunFrames(1);
  r->PrepareForConstruction(true);
  // The finger that brought it from the shop has lifted: it rests on CELL.
  r->canUp = false;
  r->isDrag = false;
  r->setIsCatch(false);
  r->canPlace = true;
  r->isOverIsland = true;
  return r;
}

eng::Vec2 PlacementTest::FingerFor(eng::Vec2 cell, eng::Vec2 len) const {
  const float off = (App::screenInchFloat() - 10) * -0.51724136f + 1;
  const float u = -cell.x - 0.5f, v = -cell.y - 0.5f;
  const float a = u - len.x * 0.5f - off, b = v - len.y * 0.5f - off;
  const float py = Replace::kCellHeight * (a + b) * 0.5f, px = Replace::kCellWidth * (b - a) * 0.5f;
  return ScreenOf(island->gameObject()->position() + eng::Vec3{px, py, 0});
}

eng::Vec2 PlacementTest::ScreenOf(eng::Vec3 world) const {
  const eng::Vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void PlacementTest::Down(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Down, p}); }
void PlacementTest::Move(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Move, p}); }
void PlacementTest::Up(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Up, p}); }

void PlacementTest::Lift(Replace* r) {
  const eng::Vec2 at = ScreenOf(r->gameObject()->position());
  Down(at);
  RunFrames(1);
  r->MouseDown();  // the click routing hands the press over
  RunSeconds(0.8);
}

void PlacementTest::DragTo(Replace* r, eng::Vec2 cell) {
  const eng::Vec2 at = FingerFor(cell, r->Footprint());
  if (!r->dragged) {
    Down(at);
    RunFrames(1);
    r->MouseDown();
  }
  Move(at);
  RunFrames(3);
  Up(at);
  RunFrames(1);
  r->MouseUp();
  RunFrames(1);
}

bool PlacementTest::Wall(int x, int y) const {
  const Island::GridNode* n = island->Node(x, y);
  return n && n->isWall;
}

}  // namespace sky::test
