#pragma once
// The walkers' path finder over an island's cells: A* with diagonal steps (no corner cutting) over
// a snapshot of the wall flags, taken when the island rebuilds it.
#include <optional>
#include <vector>


namespace sky {

struct GridCell {
  int x = 0;
  int y = 0;
  bool operator==(const GridCell&) const = default;
};

class PathGrid {
 public:
  PathGrid() = default;
  // WALLS is indexed [x * rows + y].
  PathGrid(int cells, int rows, std::vector<bool> walls);
  int cells() const { return cells_; }
  int rows() const { return rows_; }
  bool IsWall(int x, int y) const;
  // The cells from START to END, both included; none when END is a wall, either is outside, or no way
  // leads there. START may be a wall: a walker that a building was just put over walks out of it
  // across the walls joined to its cell (at most 8 cells away).
  std::optional<std::vector<GridCell>> FindPath(GridCell start, GridCell end) const;

 private:
  int cells_ = 0;
  int rows_ = 0;
  std::vector<bool> walls_;
};

}  // namespace sky
