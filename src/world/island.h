#pragma once
// Stand-in for the island object until the islands land; their issue replaces this file.
// The player state lists the islands of the scene and hands one to the workers; the placement
// reads and writes the island's grid cells and asks which of its zones are open.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"

namespace sky {

class Unit;
struct UnitData;

class Island : public eng::Component {
 public:
  // Raised with the map id of a zone when it opens.
  eng::Event<const std::string&> OnZoneOpen;

  bool IsNormPosition(int /*x*/, int /*y*/, int /*fx*/, int /*fy*/, bool /*checkIsWall*/) const { return true; }
  void RepairUnit(Unit* /*u*/) {}
  std::string GetUnitMapId(eng::Vec2 /*cell*/) const { return "0"; }
  // Opens the zones a treasure resource guarded (treasure islands).
  void CheckTreasureResource(int /*replaceId*/) {}
  // Hands the unit on UNITOBJECT its record, subscribes its zone handler and registers it.
  void PlaceOnIsland(eng::GameObject* unitObject, const UnitData& data);

  // One grid cell: a wall blocks placement; the units standing on it are listed.
  struct GridNode {
    bool isWall = false;
    int zoneId = 0;
    std::vector<eng::Handle<eng::GameObject>> obj;
  };

  int cells = 0;  // columns (grid x)
  int rows = 0;   // grid y
  std::vector<GridNode> nodes;  // cells x rows, column by column
  std::vector<std::string> openZones;
  int zoneCount = 0;  // IslandZoneManager.GetCount
  std::string objectsSortLevel = "Default";

  void SetSize(int cellCount, int rowCount) {
    cells = cellCount;
    rows = rowCount;
    nodes.assign(static_cast<std::size_t>(std::max(0, cells * rows)), GridNode{});
  }
  // The cell (x, y), or null outside the grid.
  GridNode* Node(int x, int y) {
    if (x < 0 || y < 0 || x >= cells || y >= rows) return nullptr;
    return &nodes[static_cast<std::size_t>(x * rows + y)];
  }
  bool IsZoneOpen(int zoneId) const {
    return std::find(openZones.begin(), openZones.end(), std::to_string(zoneId)) != openZones.end();
  }
  // An island with no zones is open as a whole.
  bool IsIslandAvailable() const { return zoneCount == 0 || !openZones.empty(); }
  bool IsThisGridIsOpen(int x, int y) {
    GridNode* n = Node(x, y);
    return n && (zoneCount == 0 || IsZoneOpen(n->zoneId));
  }
  // Whether a footprint of LEN fits at POS: inside the grid, short of its last column and row, on no wall.
  bool checkPlace(eng::Vec2 pos, eng::Vec2 len) {
    const int x0 = static_cast<int>(pos.x), y0 = static_cast<int>(pos.y);
    const int l = static_cast<int>(len.x), w = static_cast<int>(len.y);
    if (x0 < 0 || y0 < 0 || x0 + l >= cells || y0 + w >= rows) return false;
    for (int x = x0; x < x0 + l; ++x)
      for (int y = y0; y < y0 + w; ++y)
        if (Node(x, y)->isWall) return false;
    return true;
  }
  void UpdatePathGrid() {}
};

}  // namespace sky
