#pragma once
// The island grid's geometry, in one place: where a cell lies on its island, which cell a point of
// the island falls in, and the sorting depth of a unit standing on the grid.
//
// Cell (0, 0) is the island's origin, the top corner of the diamond; a step in x goes half a cell
// right and down, a step in y half a cell left and down.
#include <cmath>
#include <limits>

#include "engine/math.h"

namespace sky::grid {

// A cell's full width and height on the island.
inline constexpr float kCellWidth = 0.44175f;
inline constexpr float kCellHeight = 0.24225f;

// The island-local position of the cell's corner, for whole or fractional cells.
constexpr eng::Vec2 CellToLocal(eng::Vec2 cell) {
  return {(cell.x - cell.y) * kCellWidth * 0.5f, -(cell.x + cell.y) * kCellHeight * 0.5f};
}

// The diagonal coordinates (u, v) of an island-local point: both are 0 at the origin and fall by one
// per cell step along x (u) and y (v), so the cell under the point is (-u, -v) truncated.
inline eng::Vec2 LocalToDiagonal(eng::Vec2 local) {
  return {local.y / kCellHeight - local.x / kCellWidth, local.y / kCellHeight + local.x / kCellWidth};
}

// The sorting depth of a unit with footprint (length, width) at the grid position: 20 x (x + y +
// length) for whole positions, halves rounded to even; a larger depth draws in front. Saturates for
// positions no grid has.
inline int Depth(eng::Vec2 position, eng::Vec2 footprint) {
  const float a = (position.x - footprint.y) + (position.x + footprint.x);
  const float b = (position.y + footprint.y) + (position.y + footprint.x);
  const float d = std::nearbyint((a + b) * 10.0f);
  constexpr float kMax = 2147483520.0f;  // the largest float below the int limit
  if (!(d > -kMax)) return d != d ? 0 : std::numeric_limits<int>::min();
  if (!(d < kMax)) return std::numeric_limits<int>::max();
  return int(d);
}

}  // namespace sky::grid
