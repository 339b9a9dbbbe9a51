#pragma once
// Stand-in for the placement component until the placement lands; its issue replaces this file.
// It holds what the player state reads and writes of a unit's placement.
#include <string>

#include "core/app.h"
#include "engine/math.h"

namespace sky {

class Replace : public IReplace {
 public:
  int id = 0;                 // placement id, unique among the island's units
  eng::Vec2 positionInGrid;   // grid column (x) and row (y)
  int rotation = 1;           // 1 or -1
  bool fromShop = false;      // being placed from the shop, not bought yet
  BlockState blockState = BlockState::FREE;
  std::string oldSortingLayerName = "Default";  // the unit's sorting layer before any effect moved it

  // Plays particle template INDEX under PARENT; no particles yet.
  void GenerateParticle(int /*index*/, eng::GameObject* /*parent*/, eng::Vec3 /*offset*/, int /*sortingDiff*/,
                        bool /*rotate*/) {}

  BlockState GetBlockState() const override { return blockState; }
  int GetPlacementId() const override { return id; }
};

}  // namespace sky
