/*
 * Keeps one island's grid, zones and units in step. Start builds the grid from the map asset and
 * launches a coroutine per stored record; each ends in PlaceOnIsland, which subscribes the unit to
 * OnZoneOpen, takes its cells and reports it to UnitPool. When the pool signals that all units are
 * loaded, OnUnitsLoad opens the stored zones and then builds the path grid, in that order because
 * closed zones count as walls. Afterwards Take, Free and the zone methods mark the path grid as
 * changed, and CurrentPathGrid rebuilds it on demand.
 */
#include "world/island.h"
#include "world/open_zone_window.h"
#include "world/travel_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/strings.h"
#include "quests/quest_manager.h"
#include "farming/animal.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "ui/sprite_renderer.h"
#include "world/clouds.h"
#include "world/island_ambience.h"
#include "world/island_markup.h"
#include "world/area.h"
#include "world/grid_cell.h"
#include "world/island_ground.h"
#include "workers/hero.h"
#include "workers/worker_unit.h"
#include "world/world_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

// Formats a vector for the log with trailing zeros cut but at least one decimal kept: {1.5, 2}
// gives "(1.5, 2.0)".
std::string vecText(eng::Vec2 v) {
  auto num = [](float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s += '0';
    return s;
  };
  return "(" + num(v.x) + ", " + num(v.y) + ")";
}

// The footprint of SID from the configuration's "area" ("w" and "h" as numbers in text); one cell without.
eng::Vec2 areaOf(const json::value* storage, const std::string& sid) {
  // Storage may be null, and an item without an "area" object counts as one cell, as does a
  // missing "w" or "h" on its own.
  const json::value* area = storage ? eng::json::path(*storage, {sid, "area"}) : nullptr;
  if (!area || !area->is_object()) return {1, 1};
  return {eng::json::getFloat(*area, "w", 1), eng::json::getFloat(*area, "h", 1)};
}

// Grid positions far beyond any island: a float there no longer tells cells apart, and an int made
// from it may not exist.
constexpr float kFarCell = 1 << 20;

// Written with < so that a NaN coordinate fails the comparison and counts as far away.
bool nearGrid(eng::Vec2 position) { return std::fabs(position.x) < kFarCell && std::fabs(position.y) < kFarCell; }

// Visits the footprint cells column by column, from the truncated position while below the float bound.
// A position no grid reaches (a damaged record) is one cell outside the grid: far out, float steps
// are no longer whole cells, so the loops would stall or visit nothing. Callers make sure the
// footprint fits the grid first.
template <class F>
bool forFootprint(eng::Vec2 position, eng::Vec2 size, F&& f) {
  if (!nearGrid(position)) return size.x <= 0 || size.y <= 0 || f(-1, -1);
  // A whole position 2 with size 2 visits 2 and 3. A fractional 2.5 with size 1 runs from 2 while
  // below 3.5, so it touches both 2 and 3.
  for (int cx = int(position.x); float(cx) < position.x + size.x; ++cx)
    for (int cy = int(position.y); float(cy) < position.y + size.y; ++cy)
      if (!f(cx, cy)) return false;
  return true;
}

// Sprites with these tags keep their own sorting layer when PlaceOnIsland moves the rest of the
// unit to the island's layer.
bool IsBubbleSprite(const SpriteRenderer& r) {
  return r.gameObject()->CompareTag("Cloud") || r.gameObject()->CompareTag("AnimalCloud");
}

}  // namespace

// Drops signs and fractions before converting, so the result is the corner of a whole cell with no
// negative coordinate. For example (-3.7, 2) becomes cell (3, 2), which lies at (0.220875,
// -0.605625).
eng::Vec2 Island::ConvertToWorldDimention(eng::Vec2 position) {
  return grid::CellToLocal({std::trunc(std::fabs(position.x)), std::trunc(std::fabs(position.y))});
}

// SetSize wipes the nodes, so the grid has to be built before any unit takes cells.
void Island::BuildGrid(const IslandMarkAsset& asset) {
  SetSize(asset.mapWidth, asset.mapHeight);
  islandMap.assign(std::size_t(cells) * rows, 0);
  for (int cx = 0; cx < cells; ++cx)
    for (int cy = 0; cy < rows; ++cy) {
      // The map is stored column after column: with a height of 10, cell (2, 3) is entry 23. The
      // nodes and islandMap use the same layout.
      const int value = asset.mapList[std::size_t(cx) * asset.mapHeight + cy];
      islandMap[std::size_t(cx) * rows + cy] = value;
      GridNode& n = *Node(cx, cy);
      n.zoneId = value;
      // Map id 0 marks a cell nothing can stand on. Free tests the same value, so such a cell
      // stays a wall after a unit leaves it.
      n.isWall = value == 0;
    }
}

// Negative sizes become 0, which leaves an island without cells. Every node is reset, so walls and
// unit lists from before are lost.
void Island::SetSize(int cellCount, int rowCount) {
  cells = std::max(0, cellCount);
  rows = std::max(0, rowCount);
  nodes.assign(std::size_t(cells) * rows, GridNode{});
}

// openZones holds map ids as text, not zone ids from the configuration: on the home island, zone
// 1003 is found here as 3.
bool Island::IsZoneOpen(int mapId) const {
  return std::find(openZones.begin(), openZones.end(), std::to_string(mapId)) != openZones.end();
}

// Tests the size alone, not the position. The finite check matters because NaN or infinity would
// upset the footprint loops; on an island without cells any positive size fails.
bool Island::FitsGrid(eng::Vec2 size) const {
  return std::isfinite(size.x) && std::isfinite(size.y) && size.x <= float(cells) && size.y <= float(rows);
}

bool Island::checkPlace(eng::Vec2 positioninGrid, eng::Vec2 size) const {
  // The conversion to int below is defined only for values an int can hold, so far and NaN
  // positions are refused first.
  if (!FitsGrid(size) || !nearGrid(positioninGrid)) return false;
  const int x0 = int(positioninGrid.x), y0 = int(positioninGrid.y);
  const int w = int(size.x), h = int(size.y);
  if (x0 + w >= cells || y0 + h >= rows) return false;
  for (int cx = std::max(x0, 0); cx < x0 + w; ++cx)
    for (int cy = std::max(y0, 0); cy < y0 + h; ++cy)
      if (Node(cx, cy)->isWall) return false;
  return true;
}

// True when every cell of the footprint lies on the grid and, with checkIsWall set, none is a
// wall. The size is tested first because forFootprint relies on it to keep its loops short.
bool Island::IsNormPosition(eng::Vec2 position, eng::Vec2 unitSize, bool checkIsWall) const {
  if (!FitsGrid(unitSize)) return false;
  return forFootprint(position, unitSize, [&](int cx, int cy) {
    return IsCorrectPosition(cx, cy) && !(checkIsWall && Node(cx, cy)->isWall);
  });
}

// A cell outside the grid gives "0", the same id as a cell without ground, so callers cannot tell
// the two apart.
std::string Island::GetUnitMapId(eng::Vec2 position) const {
  const int cx = int(position.x), cy = int(position.y);
  if (!IsCorrectPosition(cx, cy)) return "0";
  return std::to_string(Node(cx, cy)->zoneId);
}

// A cell is closed to walking if it is a wall or if its zone is not open yet. The result therefore
// depends on both the units' cells and openZones, and a change to either makes it out of date.
void Island::UpdatePathGrid() {
  std::vector<bool> walls(nodes.size());
  for (int cx = 0; cx < cells; ++cx)
    for (int cy = 0; cy < rows; ++cy) {
      const std::size_t i = std::size_t(cx) * rows + cy;
      walls[i] = nodes[i].isWall || !IsThisGridIsOpen(cx, cy);
    }
  aStar = PathGrid(cells, rows, std::move(walls));
  pathGridStale_ = false;
}

// Take path grids from here rather than from aStar, which may be out of date. Several changes
// between two requests cost one rebuild.
const PathGrid& Island::CurrentPathGrid() {
  if (pathGridStale_) UpdatePathGrid();
  return aStar;
}

// Decides whether a unit turns its cells into walls. Animals, workers, the hero, tiles and clouds
// are listed on a cell but leave it walkable. Null counts as non-blocking, so a listed object that
// no longer has a Unit does not hold a wall in Free.
bool Island::IsNonBlocking(const Unit* unit) {
  if (!unit) return true;
  if (dynamic_cast<const Animal*>(unit) || dynamic_cast<const WorkerUnit*>(unit) || dynamic_cast<const Hero*>(unit))
    return true;
  if (const Replace* replace = unit->replace(); replace && replace->isTile) return true;
  return eng::ToLower(unit->type) == "cloud";
}

// Climbs to the object directly under the island, which is what the cell lists store. A unit not
// yet parented to the island gives its topmost object; PlaceOnIsland calls Take before SetParent,
// and the same object is found again once it hangs under the island.
eng::GameObject* Island::RootOf(const Unit* unit) const {
  eng::GameObject* go = unit ? unit->gameObject() : nullptr;
  while (go && go->parent() && go->parent() != gameObject()) go = go->parent();
  return go;
}

// Lists the unit on its cells and makes them walls if it blocks. Cells outside the grid are
// skipped for a blocking unit, but make a non-blocking one throw OutOfGrid; cells listed before
// the throw stay listed. A footprint larger than the grid throws for both kinds.
void Island::Take(eng::Vec2 position, eng::Vec2 unitSize, Unit* takeUnit) {
  if (HasGrid() && !FitsGrid(unitSize))
    throw OutOfGrid("the footprint " + vecText(unitSize) + " cannot fit the " + std::to_string(cells) + " x " +
                    std::to_string(rows) + " grid");
  // Every cell of an island without a grid is outside it.
  if (!HasGrid()) {
    if (IsNonBlocking(takeUnit)) throw OutOfGrid("the island " + eng::log::cut(islandName) + " has no grid");
    return;
  }
  const bool blocks = !IsNonBlocking(takeUnit);
  if (blocks) PathGridChanged();
  eng::GameObject* root = RootOf(takeUnit);
  // Taking the same cell twice leaves one entry, so a single Free is enough to clear it.
  auto list = [&](GridNode& n) {
    for (const auto& u : n.obj)
      if (u.get() == root) return;
    n.obj.emplace_back(root);
  };
  forFootprint(position, unitSize, [&](int cx, int cy) {
    if (!IsCorrectPosition(cx, cy)) {
      if (blocks) return true;  // skipped
      throw OutOfGrid("cell (" + std::to_string(cx) + ", " + std::to_string(cy) + ") is outside the grid");
    }
    GridNode& n = *Node(cx, cy);
    if (blocks) n.isWall = true;
    list(n);
    return true;
  });
}

// Undoes Take, and needs the same position and footprint, or some cells stay listed and walled.
// The wall flag is worked out again rather than cleared, because another unit may share the cell:
// when a building leaves a tile, the cell opens, but a second blocking unit keeps it a wall.
void Island::Free(eng::Vec2 position, eng::Vec2 unitSize, Unit* unit) {
  if (!FitsGrid(unitSize)) return;  // it took no cells
  PathGridChanged();
  forFootprint(position, unitSize, [&](int cx, int cy) {
    if (!IsCorrectPosition(cx, cy)) return true;
    GridNode& n = *Node(cx, cy);
    eng::GameObject* root = RootOf(unit);
    // Handles of destroyed objects are dropped too, so each remaining handle can be dereferenced
    // in the loop below.
    std::erase_if(n.obj, [&](const eng::Handle<eng::GameObject>& u) { return !u || u.get() == root; });
    bool wall = n.zoneId == 0;
    for (const auto& u : n.obj) wall = wall || !IsNonBlocking(u->GetComponentInChildren<Unit>(true));
    n.isWall = wall;
    return true;
  });
}

// Reads sortPosition, which must be set to the unit's cell beforehand. At (3, 4) with footprint
// (2, 1) the depth is 20 x (3 + 4 + 2) = 180.
int Island::calcDepth(eng::Vec2 lengthXwidth) const { return grid::Depth(sortPosition, lengthXwidth); }

// ---- Zones ----

void Island::OpenIslandZone(const std::string& zoneId, bool openAdjacentIslands) {
  UserController* uc = UserController::instance();
  // The player's list holds the configuration's zone ids as numbers, while this island's openZones
  // holds map ids as text: opening "1003" at home stores 1003 there and "3" here. An id that is
  // not a number skips the player's list but still opens the zone.
  if (auto sid = eng::json::parseInt64(zoneId); uc && sid) {
    if (std::find(uc->openZones.begin(), uc->openZones.end(), int(*sid)) == uc->openZones.end()) {
      uc->openZones.push_back(int(*sid));
      uc->AddZoneToCurrentChanges(zoneId, islandName);
    }
  }
  if (WorldManager* wm = WorldManager::instance(); wm && !wm->zonesData.ContainsKey(zoneId))
    wm->zonesData.Set(zoneId, islandName);
  const std::string mapId = zoneManager.GetMapId(zoneId);
  // The quest action is reported just on the first opening, so opening a zone again does not count
  // twice.
  if (std::find(openZones.begin(), openZones.end(), mapId) == openZones.end()) {
    openZones.push_back(mapId);
    PathGridChanged();
    QuestManager::instance()->CheckAction("world", "zone", zoneId, 0.5);
  }
  // Sent even if the zone was open already, so handlers have to bear a repeated event.
  OnZoneOpen.Invoke(mapId);
  // Neighbours are called with false so that two islands adjacent to each other do not call back
  // and forth without end.
  if (openAdjacentIslands)
    for (Island* other : adjacentIslands)
      if (other) other->OpenIslandZone(zoneId, false);
}

// Opens the zone on the island alone: unlike OpenIslandZone, it leaves the player's zone list,
// zonesData and the quests untouched.
void Island::OpenZoneForVisit(const std::string& zoneId, bool openAdjacentIslands) {
  const std::string mapId = zoneManager.GetMapId(zoneId);
  if (std::find(openZones.begin(), openZones.end(), mapId) == openZones.end()) {
    openZones.push_back(mapId);
    PathGridChanged();
  }
  OnZoneOpen.Invoke(mapId);
  if (openAdjacentIslands)
    for (Island* other : adjacentIslands)
      if (other) other->OpenZoneForVisit(zoneId, false);
}

// Rebuilds openZones from the world's stored zones and sends the zone event for each one this
// island has. It has to run after the units are placed, since they subscribe in PlaceOnIsland and
// would otherwise miss the event that unblocks them.
void Island::LoadOpenZone() {
  openZones.clear();
  PathGridChanged();
  WorldManager* wm = WorldManager::instance();
  if (!wm) return;
  for (const auto& [zoneSid, island] : wm->zonesData) {
    // zonesData covers all islands of the world; the island's own zone table decides which entries
    // matter, not the island name stored with them.
    if (!zoneManager.ContainsZoneId(zoneSid)) continue;
    const std::string mapId = zoneManager.GetMapId(zoneSid);
    openZones.push_back(mapId);
    OnZoneOpen.Invoke(mapId);
  }
}

// Each pair holds a resource id in x and a map id in y. With a pair (500, 3) on the home island,
// resource 500 opens zone 1003 here and on the adjacent islands.
void Island::CheckTreasureResource(int resourceId) {
  for (const eng::Vec2& pair : zoneResources)
    if (int(pair.x) == resourceId) OpenIslandZone(zoneManager.GetZoneSid(std::to_string(int(pair.y))), true);
}

// Goes from cell to map id to the configuration's zone id; 0 means that the result was not a
// number.
int Island::GetUnitZoneId(eng::Vec2 position) const {
  auto v = eng::json::parseInt64(zoneManager.GetZoneSid(GetUnitMapId(position)));
  return v ? int(*v) : 0;
}

// An island with no zone table is open everywhere on its grid, while a cell outside the grid
// counts as closed even there.
bool Island::IsThisGridIsOpen(int i, int j) const {
  if (!IsCorrectPosition(i, j)) return false;
  if (zoneCount == 0) return true;
  const std::string mapId = GetUnitMapId({float(i), float(j)});
  return std::find(openZones.begin(), openZones.end(), mapId) != openZones.end();
}

void Island::OnHelp(const std::string& zoneId, int) { zoneManager.MoveToZone(zoneId); }

// ---- Restoring units ----

void Island::Start() {
  const json::value* config = App::GetJsonData("storage");
  storage = config;
  islandName = gameObject()->name();
  // The map named by the world wins over the one named after the island, so one island object can
  // stand on different maps.
  auto asset = IslandMarkAsset::Load(mapName.empty() ? islandName : mapName);
  if (!asset) {
    eng::log::error("Island " + eng::log::cut(islandName) + ": no map, so no grid and none of its units is restored");
    return;
  }
  BuildGrid(*asset);
  zoneCount = zoneManager.GetCount();
  StartCoroutine(LoadUnits(), "LoadUnits");
}

eng::Routine Island::LoadUnits() {
  UserController* uc = UserController::instance();
  int count = 0;
  if (uc) {
    // The records are copied out before any coroutine starts, so changes to unitData during the
    // restore cannot disturb the loop over it. Records without an island name are left out.
    std::vector<UnitData> mine;
    for (const auto& [key, record] : uc->unitData)
      if (record.islandName && *record.islandName == islandName) mine.push_back(record);
    for (UnitData& record : mine) {
      ++count;
      StartCoroutine(AddUnitRoutine(std::move(record)));
    }
  }
  UnitPool::Instance()->RegistrateLoadUnits(count);
  // The flag keeps a second load from subscribing twice, and the handle turns the callback into a
  // no-op if the island is gone by then.
  if (!unitsLoadSubscribed_) {
    unitsLoadSubscribed_ = true;
    unitsLoadToken_ = UnitPool::OnAllUnitsLoad().Add([h = eng::Handle<Island>(this)] {
      if (h) h->OnUnitsLoad();
    });
  }
  co_await eng::NextFrame();
}

// The record is taken by value because the routine may wait over several frames, longer than a
// caller's copy would live.
eng::Routine Island::AddUnitRoutine(UnitData record) {
  const std::string sid = record.SidKey();
  TemplatesManager* templates = TemplatesManager::instance();
  if (templates && !templates->ContainsUnit(sid)) {
    // The callback writes to this flag by reference, which works because a coroutine's locals live
    // on while it is suspended.
    bool done = false;
    templates->TryLoadUnit(sid, [&done](const std::string&) { done = true; });
    auto fetched = [&done] { return done; };
    co_await eng::Until(fetched);
  }
  eng::GameObject* unitObject = nullptr;
  if (templates && templates->ContainsUnit(sid) && templates->GetUnit(sid)) unitObject = templates->InstantiateUnit(sid);
  if (unitObject && !unitObject->GetComponentInChildren<Unit>(true)) {
    eng::log::error("Island " + eng::log::cut(islandName) + ": the template of " + eng::log::cut(sid) + " has no unit");
    // Removed at once, so the faulty object does not stand beside the placeholder that replaces
    // it.
    eng::DestroyImmediate(unitObject);
    unitObject = nullptr;
  }
  // Without its template the unit still comes back, as a placeholder: its record stays in the world
  // and the all-loaded signal still comes.
  if (!unitObject) unitObject = MakePlaceholderUnit(sid, App::GetJsonData("storage"));
  PlaceOnIsland(unitObject, record);
}

// Builds the shape the rest of the code expects of a template: a root, with a body below it that
// carries Unit and Replace. PlaceOnIsland refuses a unit lacking either one. Storage may be null,
// which leaves the type empty and the footprint at one cell.
eng::GameObject* Island::MakePlaceholderUnit(const std::string& sid, const json::value* storage) {
  auto* root = eng::GameObject::Create(sid);
  auto* body = eng::GameObject::Create("Unit", root);
  auto* unit = body->AddComponent<Unit>();
  unit->sid = sid;
  if (const json::value* type = storage ? eng::json::path(*storage, {sid, "type"}) : nullptr)
    unit->type = eng::json::asString(*type);
  body->AddComponent<Replace>();
  // A picture named after the item, standing on the footprint's bottom corner: the body stands
  // there too, so heights over the unit count from the ground, as in every template.
  const eng::Vec2 area = areaOf(storage, sid);
  auto* picture = body->AddComponent<SpriteRenderer>();
  picture->sprite = "unit_" + sid;
  // The width of the footprint's diamond: a 2 x 1 item gives 3 x 0.44175 / 2 = 0.662625.
  const float w = (area.x + area.y) * grid::kCellWidth / 2;
  const eng::Vec2 corner = grid::CellToLocal(area);  // the footprint's far corner
  body->setLocalPosition({0, corner.y, 0});
  // Half the far corner's x is the middle of the diamond. For 2 x 1 the corner's x is 0.220875, so
  // the left edge is -0.3313125 + 0.1104375 = -0.220875, which is the diamond's left tip.
  picture->bounds = {-w / 2 + corner.x / 2, 0, w, w * 0.9f};
  eng::GameObject::Create("Grid", root);
  return root;
}

// Sets up a restored unit in a fixed order: checks, zone subscription, type, footprint, cells,
// placement, sorting, and last the report to UnitPool. Each refusal goes through NotPlaced, so the
// pool hears of every unit object that arrives here.
void Island::PlaceOnIsland(eng::GameObject* unitObject, const UnitData& record) {
  if (!unitObject) return;
  Unit* unit = unitObject->GetComponentInChildren<Unit>(true);
  Replace* replace = unit ? unit->replace() : nullptr;
  if (!unit || !replace) return NotPlaced(unitObject, record, "its template has no unit or placement");
  // Checked before anything is set up, so a unit that cannot stand here is not half placed. (An
  // island without a grid restores nothing itself; what is put on it takes no cells.)
  // The configuration read now: a replaced document (an update from the server) leaves no stale entry.
  const json::value* config = App::GetJsonData("storage");
  eng::Vec2 footprint = areaOf(config, record.SidKey());
  // Rotation -1 is the mirrored stance, which swaps the sides: 3 x 1 takes 1 x 3. The swapped size
  // is the one that has to fit the grid.
  const eng::Vec2 taken = record.rotation == -1 ? eng::Vec2{footprint.y, footprint.x} : footprint;
  if (HasGrid() && !FitsGrid(taken))
    return NotPlaced(unitObject, record,
                     "its footprint " + vecText(taken) + " cannot fit the " + std::to_string(cells) + " x " +
                         std::to_string(rows) + " grid");
  // The handle guards against a unit destroyed while its handler is still registered.
  OnZoneOpen.Add(eng::HandlerKey{unit, "Unblock"}, [h = eng::Handle<Unit>(unit)](const std::string& mapId) {
    if (h) h->Unblock(mapId);
  });
  unit->initializationData = record;
  if (record.name && !record.name->empty()) unit->gameObject()->setName(*record.name);
  if (unit->sid.empty()) unit->sid = record.SidKey();
  // The kinds read their type at their first frame; the cells and the resource list need it now.
  if (unit->type.empty())
    if (const json::value* type = config ? eng::json::path(*config, {record.SidKey(), "type"}) : nullptr)
      unit->type = eng::ToLower(eng::json::asString(*type));
  // Needs the type filled in just above; with an empty type the resource would be missing from the
  // list.
  if (eng::ToLower(unit->type) == "resource") createdResources.emplace_back(replace);

  unit->setLengthXwidth(footprint);
  const eng::Vec2 position(float(record.x), float(record.z));
  // calcDepth below reads this member, so it must hold this unit's cell before the sprites are
  // sorted.
  sortPosition = position;
  eng::GameObject* body = unit->gameObject();
  eng::Vec3 scale = body->localScale();
  if (record.rotation == -1) {
    footprint = {footprint.y, footprint.x};
    unit->setLengthXwidth(footprint);
    // Flips the body left to right to show the mirrored stance; the scale is written back after
    // the unit is parented and its rotation set.
    scale.x = -scale.x;
  }
  try {
    Take(position, footprint, unit);
  } catch (const std::exception&) {
    // A failed Take is logged and the unit is still placed, just without all its cells. This
    // happens to a non-blocking unit that reaches outside the grid.
    eng::log::error("sid " + eng::log::cut(record.SidKey()) + " /id " + std::to_string(record.id));
  }
  unitObject->SetParent(gameObject());
  replace->unitIsland = this;
  replace->id = record.id;
  replace->positionInGrid = position;
  // A record without a rotation stores 0, which is turned into 1, the unmirrored stance.
  replace->setRotation(record.rotation == 0 ? 1 : record.rotation);
  // Every restored unit starts blocked; the zone events sent by LoadOpenZone after loading reach
  // it through Unblock.
  replace->blockState = IReplace::BlockState::BLOCKED;
  if (App* app = App::instance(); app && app->isFriendWorld) replace->isStatic = true;
  const eng::Vec2 local = ConvertToWorldDimention(position);
  unitObject->setLocalPosition({local.x, local.y, 0});
  body->setLocalScale(scale);
  // The sprites move together so that the first one gets the depth; bubbles keep their layer.
  const int depth = calcDepth(unit->lengthXwidth());
  const auto* own = gameObject()->GetComponent<SpriteRenderer>();
  const std::string islandLayer = own ? own->sortingLayerName : groundSortLevel;
  const std::string layer = replace->isTile ? islandLayer : objectsSortLevel;
  const std::vector<SpriteRenderer*> sprites = body->GetComponentsInChildren<SpriteRenderer>(true);
  const int base = sprites.empty() ? 0 : sprites.front()->order;
  for (SpriteRenderer* r : sprites) {
    if (!IsBubbleSprite(*r)) r->sortingLayerName = layer;
    // Shifts all orders by the same amount to keep their layering: 5, 6 and 8 at depth 180 become
    // 180, 181 and 183.
    r->order = r->order - base + depth;
  }
  UnitPool::Instance()->AddUnit(record.id, unit);
}

// Drops the object but not the player's stored record, so the unit can be tried again at a later
// load. The pool is told to skip it because LoadUnits counted it among the units to wait for.
void Island::NotPlaced(eng::GameObject* unitObject, const UnitData& record, const std::string& why) {
  eng::log::error("Island " + eng::log::cut(islandName) + ": unit " + std::to_string(record.id) + " (sid " +
                  eng::log::cut(record.SidKey()) + ") is not placed: " + why + "; its record is kept");
  eng::Destroy(unitObject);
  UnitPool::Instance()->SkipLoadUnit();
}

void Island::OnUnitsLoad() {
  LoadOpenZone();
  // Comes after LoadOpenZone because the path grid treats cells of closed zones as walls.
  UpdatePathGrid();
  // The signal is wanted once per load; clearing token and flag lets a later LoadUnits subscribe
  // again.
  if (unitsLoadToken_) UnitPool::OnAllUnitsLoad().Remove(unitsLoadToken_);
  unitsLoadToken_ = 0;
  unitsLoadSubscribed_ = false;
}

// Moves a unit to the first free place, searching column by column from (0, 0), then saves it. If
// nothing is free it goes to the middle, (25, 20) on a 50 x 40 grid, without a test whether that
// is occupied.
void Island::RepairUnit(Unit* unit) {
  Replace* replace = unit ? unit->replace() : nullptr;
  if (!replace || !HasGrid()) return;
  // Read before positionInGrid is overwritten, since Free needs the cells the unit held until now.
  const eng::Vec2 old = replace->positionInGrid;
  std::optional<eng::Vec2> found;
  for (int cx = 0; cx < cells && !found; ++cx)
    for (int cy = 0; cy < rows && !found; ++cy)
      if (checkPlace({float(cx), float(cy)}, unit->lengthXwidth())) found = eng::Vec2(float(cx), float(cy));
  const eng::Vec2 position = found.value_or(eng::Vec2(float(cells / 2), float(rows / 2)));
  // The old cells are given back and the new ones taken, so nothing else is put over the unit.
  Free(old, unit->lengthXwidth(), unit);
  replace->positionInGrid = position;
  try {
    Take(position, unit->lengthXwidth(), unit);
  } catch (const std::exception&) {
    eng::log::error("sid " + eng::log::cut(unit->sid) + " /id " + std::to_string(replace->id));
  }
  if (eng::GameObject* root = unit->gameObject()->parent()) {
    const eng::Vec2 local = ConvertToWorldDimention(position);
    root->setLocalPosition({local.x, local.y, 0});
  }
  if (UserController* uc = UserController::instance()) uc->UpdateUnit(unit->gameObject());
  if (found)
    eng::log::error("Unit was recovered sid : " + eng::log::cut(unit->sid) +
                    " ReplaceId :" + std::to_string(replace->id) + " NewPos :" + vecText(position));
  else
    eng::log::error("Unit was recovered sid :" + eng::log::cut(unit->sid) +
                    " ReplaceId :" + std::to_string(replace->id) + " Move to middle. NewPos :" + vecText(position));
}

// Converts a JSON array of units into this island's records, writes the text out and returns it. A
// missing or non-array document gives an empty string and writes nothing.
std::string Island::ConvertUnitsFromFlash() {
  const std::string path = "ToConvert/" + islandName;
  auto doc = eng::Resources::IsValidPath(path) && eng::Resources::Exists(path) ? eng::Resources::LoadJson(path)
                                                                               : std::nullopt;
  if (!doc || !doc->is_array()) return {};
  UnitRecords records;
  int id = 0;
  for (const json::value& v : doc->get_array()) {
    if (!v.is_object()) {
      eng::log::error("Deserialize error: not an object");
      eng::log::error("Member: ");
      eng::log::error("object: " + eng::json::serialize(v));
      continue;
    }
    UnitData d = UnitData::FromJson(v);
    // Tested before the island's x and y are added, as the bounds apply to island-local cells.
    if (d.x < 0 || d.x > cells || d.z < 0 || d.z > rows) continue;
    d.x += x;
    d.z += y;
    // Ids are given out anew from 1, and records skipped above use up no number.
    d.id = ++id;
    d.islandName = islandName;
    d.formulaId = std::vector<std::string>{};
    records.Set(std::to_string(d.id), std::move(d));
  }
  const std::string text = eng::json::serialize(ToJson(records));
  App::WriteFile("_UNITS", text);
  eng::log::info("Units CREATED");
  return text;
}

void Island::OnDestroy() {
  // Needed when the island goes before its units have loaded; a token of 0 means there is no
  // subscription.
  if (unitsLoadToken_) UnitPool::OnAllUnitsLoad().Remove(unitsLoadToken_);
  unitsLoadToken_ = 0;
}

// Serves both saving and loading: pairs and zone rows are flattened into plain lists, visited, and
// built up again when reading.
void Island::VisitFields(eng::FieldVisitor& v) {
  v.Field("x", x);
  v.Field("y", y);
  v.Field("adjacentIslands", adjacentIslands);
  // Pairs (500, 3) and (501, 4) become 500, 3, 501, 4. On reading, a leftover odd number at the
  // end is ignored.
  std::vector<float> resources;
  for (const auto& p : zoneResources) resources.insert(resources.end(), {p.x, p.y});
  v.Field("zoneResources", resources);
  v.Field("objectsSortLevel", objectsSortLevel);
  v.Field("groundSortLevel", groundSortLevel);
  std::vector<std::string> zoneSids, mapIds;
  for (const auto& z : zoneManager.zoneStructure) {
    zoneSids.push_back(z.zoneSid);
    mapIds.push_back(z.mapId);
  }
  v.Field("zoneSids", zoneSids);
  v.Field("zoneMapIds", mapIds);
  if (v.reading()) {
    zoneResources.clear();
    for (std::size_t i = 0; i + 1 < resources.size(); i += 2) zoneResources.emplace_back(resources[i], resources[i + 1]);
    zoneManager.zoneStructure.clear();
    // Stops at the shorter list, so lists of unequal length do not read past the end. The third
    // member of a row is not stored and comes back empty.
    for (std::size_t i = 0; i < zoneSids.size() && i < mapIds.size(); ++i)
      zoneManager.zoneStructure.push_back({zoneSids[i], mapIds[i], {}});
  }
}

void RegisterWorldComponents() {
  eng::ComponentTypes::Register<Island>();
  eng::ComponentTypes::Register<IslandGround>();
  eng::ComponentTypes::Register<Grid>();
  RegisterCloudComponents();
  RegisterOpenZoneWindowComponents();
  RegisterTravelComponents();
  RegisterAmbienceComponents();
  RegisterMarkupComponents();
}

// Creates a new unit on one cell and records it as bought, unlike PlaceOnIsland, which restores a
// stored one. Returns null, with nothing placed or recorded, if the cell, the template or its
// placement component is missing.
Unit* Island::PlaceOneCellUnit(const std::string& sid, int x, int z, const std::function<void(Unit*)>& beforeRecord) {
  // Checked first: writing a cell outside the grid would reach past it.
  GridNode* cell = Node(x, z);
  if (!cell) {
    eng::log::warning("Wrong position");
    eng::log::error("Island " + gameObject()->name() + ": unit " + eng::log::cut(sid) + " at (" + std::to_string(x) +
                    ", " + std::to_string(z) + ") lies outside the " + std::to_string(cells) + " x " +
                    std::to_string(rows) + " grid; not placed");
    return nullptr;
  }
  TemplatesManager* templates = TemplatesManager::instance();
  if (!templates || !templates->GetUnit(sid)) return nullptr;  // "Can't find unit" logged
  eng::GameObject* root = templates->InstantiateUnit(sid);
  Unit* unit = root ? root->GetComponentInChildren<Unit>(true) : nullptr;
  Replace* replace = unit ? unit->replace() : nullptr;
  if (!unit || !replace) {
    eng::log::error("Island: the template of " + eng::log::cut(sid) + " has no unit with a placement");
    if (root) eng::Destroy(root);
    return nullptr;
  }
  if (unit->sid.empty()) unit->sid = sid;
  const eng::Vec2 footprint{1, 1};
  // The footprint is one cell whatever the configuration says, matching the single node taken
  // below.
  unit->setLengthXwidth(footprint);

  const eng::Vec2 position{float(x), float(z)};
  replace->positionInGrid = position;
  replace->fromShop = false;
  replace->unitIsland = this;
  // The unit starts free rather than blocked, as it is not waiting for a zone event.
  replace->blockState = IReplace::BlockState::FREE;
  root->SetParent(gameObject());
  const eng::Vec2 local = ConvertToWorldDimention(position);
  root->setLocalPosition({local.x, local.y, 0});

  // The node is written directly instead of through Take, so the cell becomes a wall even for a
  // kind that IsNonBlocking would let through.
  cell->isWall = true;
  const bool listed = std::any_of(cell->obj.begin(), cell->obj.end(), [root](const auto& h) { return h.get() == root; });
  if (!listed) cell->obj.emplace_back(root);
  PathGridChanged();

  const int depth = Replace::CalculateUnitDepth(position, footprint);
  const std::vector<SpriteRenderer*> sprites = unit->gameObject()->GetComponentsInChildren<SpriteRenderer>(true);
  const int first = sprites.empty() ? 0 : sprites.front()->order;
  for (SpriteRenderer* r : sprites) {
    r->order = r->order + depth - first;
    r->sortingLayerName = objectsSortLevel;
  }

  // Runs on the fully placed unit but before BuyUnit, so what the caller sets here is already on
  // the unit when it is recorded.
  if (beforeRecord) beforeRecord(unit);
  if (UserController* uc = UserController::instance()) uc->BuyUnit(unit->gameObject());
  return unit;
}

}  // namespace sky
