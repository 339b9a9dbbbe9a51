/*
 * Builds units directly in the test island and drives them with simulated presses. PlaceUnit and
 * ShopUnit share one builder and differ in what follows: the first takes grid cells for a standing
 * unit, the second leaves them free and puts the unit in the state of a purchase awaiting
 * confirmation. Lift and DragTo send each press twice, as pointer input and as a direct call on
 * the unit, with frames run in between. Cells become screen points through FingerFor and the
 * camera, so the island must be loaded before any of these helpers is used.
 */
#include "placement_fixture.h"

#include "core/app.h"
#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "input/confirm_replace_panel.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "input/warning_delete_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky::test {

// Areas are written both as numbers and as strings, so both forms get read. "103" has no area and
// counts as one cell.
const char* const kPlacementConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "100": {"type": "Building", "area": {"w": 3, "h": 3}},
    "101": {"type": "Decor", "area": {"w": "3", "h": "1"}},
    "102": {"type": "Decor", "area": {"w": 2, "h": 2}},
    "103": {"type": "Decor"},
    "104": {"type": "Building", "area": {"w": 2, "h": 3}},
    "105": {"type": "Decor", "area": {"w": "100000", "h": "100000"}}
  }
})";

namespace {
// Takes no cells and sets no id; that is left to the callers. The cell position goes on the root,
// and the unit object below it carries the components.
Replace* MakeUnit(Island* island, const std::string& sid, const std::string& type, eng::Vec2 cell,
                  const std::function<Unit*(eng::GameObject*)>& make) {
  auto* root = eng::GameObject::Create(sid + "(Clone)", island->gameObject());
  const eng::Vec2 local = grid::CellToLocal(cell);
  root->setLocalPosition({local.x, local.y, 0});
  auto* go = eng::GameObject::Create("Unit", root);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  // A test's own maker must return a unit, since the result is used at once without a check.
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
  // Covers the footprint from CELL upwards: 3 x 3 at (4, 4) takes 4..6 on both axes. Cells outside
  // the island have no node and are skipped.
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
  // Price and shop flag are set before the construction is prepared below.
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

// Works back from a cell to the finger. With off = 1, cell (2, 2) and a 2 x 2 footprint, a and b
// are both -2.5 - 1 - 1 = -4.5, so the point lies 4.5 cell heights straight below the island's
// position.
eng::Vec2 PlacementTest::FingerFor(eng::Vec2 cell, eng::Vec2 len) const {
  // The offset shrinks as the screen grows: it is 1 at 10 inches and about 0.52 less for each
  // further inch.
  const float off = (App::screenInchFloat() - 10) * -0.51724136f + 1;
  const float u = -cell.x - 0.5f, v = -cell.y - 0.5f;
  const float a = u - len.x * 0.5f - off, b = v - len.y * 0.5f - off;
  // The sum of the axes gives the height and their difference the sideways shift, so a larger x
  // leads down and right, a larger y down and left.
  const float py = Replace::kCellHeight * (a + b) * 0.5f, px = Replace::kCellWidth * (b - a) * 0.5f;
  return ScreenOf(island->gameObject()->position() + eng::Vec3{px, py, 0});
}

eng::Vec2 PlacementTest::ScreenOf(eng::Vec3 world) const {
  const eng::Vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void PlacementTest::Lift(Replace* r) {
  const eng::Vec2 at = ScreenOf(r->gameObject()->position());
  Down(at);
  RunFrames(1);
  r->MouseDown();  // the click routing hands the press over
  // Longer than the 0.7 s hold that lifts a unit. The finger stays down afterwards, so DragTo can
  // continue the same press.
  RunSeconds(0.8);
}

void PlacementTest::DragTo(Replace* r, eng::Vec2 cell) {
  const eng::Vec2 at = FingerFor(cell, r->Footprint());
  // A unit that is not being dragged needs a new press first, made at the target point itself.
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
  // Off the island there is no node and the answer is false, the same as for a free cell.
  const Island::GridNode* n = island->Node(x, y);
  return n && n->isWall;
}

}  // namespace sky::test
