#pragma once
// One island of a scene: its cell grid from the island map asset, its zones, its path grid and the
// restore of the units whose saved record names it. A scene may hold several islands; each is named
// by its object's name ("StartIsland" for the first).
//
// Grid positions are cells (x, y), x < cells and y < rows; unit records keep y under "z".
#include <boost/json/fwd.hpp>

#include <functional>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/unit_data.h"
#include "world/island_mark_asset.h"
#include "world/island_zone_manager.h"
#include "world/path_grid.h"

namespace sky {

class Replace;
class Unit;

class Island : public eng::Component {
  SKY_COMPONENT(Island)

 public:
  struct GridNode {
    bool isWall = false;
    int zoneId = 0;
    std::vector<eng::Handle<eng::GameObject>> obj;  // root objects of the units covering the cell, each once
  };
  // A footprint cell of a non-blocking unit outside the grid.
  struct OutOfGrid : std::out_of_range {
    using std::out_of_range::out_of_range;
  };

  // ---- Set in the scene ----
  int x = 0;  // offsets the unit converter adds; nothing else reads them
  int y = 0;
  std::vector<Island*> adjacentIslands;  // islands that open the same zones
  std::vector<eng::Vec2> zoneResources;  // (placement id of a resource, zone map id)
  std::string objectsSortLevel = "Default";  // sorting layer of the units' sprites, tiles excepted
  std::string groundSortLevel = "Island1";  // the island's own sorting layer: tiles keep it
  std::string mapName;  // the map asset it is laid on; its object's name when empty
  IslandZoneManager zoneManager;

  // ---- Taken at the first frame ----
  std::string islandName;
  int cells = 0;
  int rows = 0;
  std::vector<GridNode> nodes;  // [x * rows + y]
  std::vector<int> islandMap;  // the raw map values, [x * rows + y]
  PathGrid aStar;
  std::vector<eng::Handle<Replace>> createdResources;
  eng::Vec2 sortPosition;
  std::vector<std::string> openZones;  // map ids of the open zones; empty until the units have loaded
  int zoneCount = 0;  // rows of the zone table (zoneManager.GetCount), taken at the first frame
  const boost::json::value* storage = nullptr;

  // Raised with a zone's map id when it opens, and once per open zone after the units have loaded.
  eng::Event<const std::string&> OnZoneOpen;

  // ---- Grid ----
  // The island-local position of a grid position; negative positions are mirrored.
  static eng::Vec2 ConvertToWorldDimention(eng::Vec2 position);
  bool HasGrid() const { return cells > 0 && rows > 0 && !nodes.empty(); }
  // The cell (x, y), or null outside the grid.
  GridNode* Node(int cx, int cy) { return IsCorrectPosition(cx, cy) ? &nodes[std::size_t(cx) * rows + cy] : nullptr; }
  const GridNode* Node(int cx, int cy) const {
    return IsCorrectPosition(cx, cy) ? &nodes[std::size_t(cx) * rows + cy] : nullptr;
  }
  // An empty grid of that size (walls nowhere, zone 0 everywhere).
  void SetSize(int cellCount, int rowCount);
  // Builds the cell grid from a map asset (the first frame does it with the island's own).
  void BuildGrid(const IslandMarkAsset& asset);

  // Whether a footprint of SIZE can stand anywhere on the grid. One wider or deeper than the island
  // (or not a number) is refused before any cell is walked: a hostile "area" would walk billions.
  bool FitsGrid(eng::Vec2 size) const;
  bool checkPlace(eng::Vec2 positioninGrid, eng::Vec2 size) const;
  bool IsNormPosition(eng::Vec2 position, eng::Vec2 unitSize, bool checkIsWall) const;
  bool IsNormPosition(int x, int y, int fx, int fy, bool checkIsWall) const {
    return IsNormPosition({float(x), float(y)}, {float(fx), float(fy)}, checkIsWall);
  }
  bool IsCorrectPosition(int cx, int cy) const { return cx >= 0 && cy >= 0 && cx < cells && cy < rows; }
  // The cell's zone map id as text; "0" outside the grid.
  std::string GetUnitMapId(eng::Vec2 position) const;
  // Rebuilds the walkers' path grid from the walls now: closed zones count as walls, so no walker
  // wanders under the clouds.
  void UpdatePathGrid();
  // The walls changed (a unit placed, moved or removed, a zone opened): the next search rebuilds.
  void PathGridChanged() { pathGridStale_ = true; }
  // The path grid, rebuilt first when the walls changed since.
  const PathGrid& CurrentPathGrid();
  // Marks TAKEUNIT's footprint; throws OutOfGrid for a non-blocking unit that leaves the grid, and
  // for any footprint that cannot fit the grid (nothing is marked then).
  void Take(eng::Vec2 position, eng::Vec2 unitSize, Unit* takeUnit);
  // Clears the footprint's wall flags and drops UNIT from its cells.
  void Free(eng::Vec2 position, eng::Vec2 unitSize, Unit* unit);
  // Whether UNIT leaves the cells free for others (heroes, animals, workers, tiles, clouds).
  static bool IsNonBlocking(const Unit* unit);
  // The object of UNIT that stands directly under the island (the cells list it).
  eng::GameObject* RootOf(const Unit* unit) const;
  // The sorting depth at sortPosition for a unit of the footprint LENGTHXWIDTH; larger draws in front.
  int calcDepth(eng::Vec2 lengthXwidth) const;

  // ---- Zones ----
  void OpenIslandZone(const std::string& zoneId, bool openAdjacentIslands);
  // Shows the zone open on this island (and its neighbours) for a visit to a friend: the player's
  // own open zones, pending changes and quests stay untouched.
  void OpenZoneForVisit(const std::string& zoneId, bool openAdjacentIslands);
  void LoadOpenZone();
  void CheckTreasureResource(int resourceId);
  int GetUnitZoneId(eng::Vec2 position) const;
  // An island without a zone table is open as a whole.
  bool IsThisGridIsOpen(int i, int j) const;
  bool IsIslandAvailable() const { return zoneCount == 0 || !openZones.empty(); }
  bool IsZoneOpen(int mapId) const;
  void OnHelp(const std::string& zoneId, int iId);

  // ---- Restoring units ----
  // Puts one instantiated unit on the island from its record.
  virtual void PlaceOnIsland(eng::GameObject* unitObject, const UnitData& record);
  // A new unit of SID standing 1 x 1 on cell (X, Z): its template instantiated under the island, the
  // cell taken, its sprites sorted at the cell, BEFORERECORD run on it, then recorded as bought.
  // Null (logged) when the cell lies outside the grid or the template is missing.
  Unit* PlaceOneCellUnit(const std::string& sid, int x, int z, const std::function<void(Unit*)>& beforeRecord = {});
  // Moves a unit standing outside the grid to the first free place (else the middle) and saves it.
  void RepairUnit(Unit* unit);
  void OnUnitsLoad();
  // Developer tool: the old unit list "ToConvert/<island name>" as this island's records, handed to
  // the debug file hook as "_UNITS"; returns that text ("" when there is no list).
  std::string ConvertUnitsFromFlash();
  // The unit template made for an item whose template cannot be had: a placeholder named after the item.
  static eng::GameObject* MakePlaceholderUnit(const std::string& sid, const boost::json::value* storage);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine LoadUnits();
  eng::Routine AddUnitRoutine(UnitData record);
  // A restored unit that cannot stand on the island: logged, its object dropped, its record kept as
  // stored; the registry stops waiting for it.
  void NotPlaced(eng::GameObject* unitObject, const UnitData& record, const std::string& why);
  bool unitsLoadSubscribed_ = false;
  bool pathGridStale_ = true;
  eng::EventToken unitsLoadToken_ = 0;
};

// Registers the island and its scene components.
void RegisterWorldComponents();

}  // namespace sky
