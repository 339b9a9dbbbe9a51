#pragma once
// Stand-in for the placement component until the placement lands; its issue replaces this file.
// It holds what the player state reads and writes of a unit's placement.
#include "core/app.h"
#include "engine/math.h"
#include "engine/object.h"

namespace sky {

class Island;

class Replace : public IReplace {
 public:
  int id = 0;                 // placement id, unique among the island's units
  eng::Vec2 positionInGrid;   // grid column (x) and row (y)
  int rotation = 1;           // 1 or -1
  bool fromShop = false;      // being placed from the shop, not bought yet
  BlockState blockState = BlockState::FREE;
  eng::Handle<Island> unitIsland;  // the island the unit stands on
  bool isTile = false;             // a ground tile: blocks no cells, keeps the island's sorting layer
  bool isStatic = false;           // cannot be lifted (a friend's island)

  BlockState GetBlockState() const override { return blockState; }
  int GetPlacementId() const override { return id; }
};

}  // namespace sky
