/*
 * Finds the shortest walk between two cells of a grid held as one flat array of wall flags.
 * FindPath first marks the walls a trapped walker may cross, then runs A* over flat cell numbers,
 * and at last follows the stored predecessors back from the goal. It changes no member, so one
 * grid can serve many searches.
 */
#include "world/path_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>

namespace sky {

// WALLS must hold cells * rows flags, because the lookups rely on that size.
PathGrid::PathGrid(int cells, int rows, std::vector<bool> walls)
    : cells_(cells), rows_(rows), walls_(std::move(walls)) {}

bool PathGrid::IsWall(int x, int y) const {
  // Everything outside counts as wall, which keeps searches inside without a border. With 10 rows,
  // cell (2, 3) is flag 23.
  if (x < 0 || y < 0 || x >= cells_ || y >= rows_) return true;
  return walls_[std::size_t(x) * rows_ + y];
}

std::optional<std::vector<GridCell>> PathGrid::FindPath(GridCell start, GridCell end) const {
  const auto outside = [&](GridCell c) { return c.x < 0 || c.y < 0 || c.x >= cells_ || c.y >= rows_; };
  // Only the end is tested for a wall; the start may be one.
  if (outside(start) || IsWall(end.x, end.y)) return std::nullopt;
  const auto index = [&](int x, int y) { return std::size_t(x) * rows_ + y; };
  // A walker standing on a wall (a building was put over it) may cross the walls joined to its cell,
  // near it, to get out; no other wall is entered.
  std::vector<bool> escape;
  if (IsWall(start.x, start.y)) {
    constexpr int kReach = 8;
    escape.assign(walls_.size(), false);
    std::vector<GridCell> todo{start};
    escape[index(start.x, start.y)] = true;
    while (!todo.empty()) {
      const GridCell c = todo.back();
      todo.pop_back();
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          const int nx = c.x + dx, ny = c.y + dy;
          // Reach is counted per axis: from (10, 10) it covers 2 to 18 in x and y. IsWall is also
          // true outside, so the outside test must come before the index.
          if (std::max(std::abs(nx - start.x), std::abs(ny - start.y)) > kReach || !IsWall(nx, ny) ||
              outside({nx, ny}) || escape[index(nx, ny)])
            continue;
          escape[index(nx, ny)] = true;
          todo.push_back({nx, ny});
        }
    }
  }
  const auto blocked = [&](int x, int y) { return IsWall(x, y) && (outside({x, y}) || escape.empty() || !escape[index(x, y)]); };
  const auto h = [&](int x, int y) {
    const int dx = std::abs(x - end.x), dy = std::abs(y - end.y);
    // Cost on an empty grid: 5 across and 2 down gives about 5.83. It does not overestimate, so
    // the goal's cost is final once closed.
    return float(std::max(dx, dy)) + 0.41421356f * float(std::min(dx, dy));
  };
  std::vector<float> g(walls_.size(), std::numeric_limits<float>::infinity());
  std::vector<int> from(walls_.size(), -1);
  std::vector<bool> closed(walls_.size(), false);
  using Open = std::pair<float, int>;
  std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
  g[index(start.x, start.y)] = 0;
  open.emplace(h(start.x, start.y), int(index(start.x, start.y)));
  const int goal = int(index(end.x, end.y));
  while (!open.empty()) {
    const int cur = open.top().second;
    open.pop();
    // A cell is queued again whenever its cost drops; the older entries are skipped here.
    if (closed[cur]) continue;
    closed[cur] = true;
    if (cur == goal) break;
    const int cx = cur / rows_, cy = cur % rows_;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if (!dx && !dy) continue;
        const int nx = cx + dx, ny = cy + dy;
        if (blocked(nx, ny)) continue;
        if (dx && dy && (blocked(cx + dx, cy) || blocked(cx, cy + dy))) continue;  // no cutting corners
        const int n = int(index(nx, ny));
        const float cost = g[cur] + ((dx && dy) ? 1.41421356f : 1.0f);
        if (cost >= g[n]) continue;
        g[n] = cost;
        from[n] = cur;
        open.emplace(cost + h(nx, ny), n);
      }
  }
  if (!closed[goal]) return std::nullopt;
  std::vector<GridCell> path;
  // The start keeps -1 and ends the walk back; if start equals end, the path is that one cell.
  for (int at = goal; at != -1; at = from[at]) path.push_back({at / rows_, at % rows_});
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace sky
