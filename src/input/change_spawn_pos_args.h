#pragma once
// Where a walking unit was put down: Replace.SpawnChangeEvent carries it to the characters that
// walk around the unit, which take the island as their own and the cell as their walk centre.
#include "engine/math.h"

namespace sky {

class Island;

struct ChangeSpawnPosArgs {
  eng::Vec2 positionInGridSpawn;  // grid cells
  Island* island = nullptr;
};

}  // namespace sky
