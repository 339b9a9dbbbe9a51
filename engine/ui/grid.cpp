/*
 * Turns a list of children into local positions. Both layouts filter and sort the children through
 * childList, place them from the origin rightwards and line by line, shift the whole block for the
 * pivot, and raise onReposition last. Start lays out once; after that Update does so only while
 * repositionNow is set. Only x and y are written, so a child's z survives.
 */
#include "engine/ui/grid.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {
namespace {

// Tests activeSelf, not the state in the hierarchy, so a layout under an inactive parent still
// counts its children. A null object gives an empty list.
std::vector<GameObject*> childList(const GameObject* go, bool hideInactive, Sorting sorting, const ChildLess& less) {
  std::vector<GameObject*> out;
  if (!go) return out;
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    GameObject* c = go->child(i);
    if (hideInactive && !c->activeSelf()) continue;
    out.push_back(c);
  }
  SortChildren(out, sorting, less);
  return out;
}

}  // namespace

// The sorts are stable, so children with equal names or coordinates keep their order from one
// layout to the next. Vertical compares with "greater" because y grows upwards and the topmost
// child comes first.
void SortChildren(std::vector<GameObject*>& list, Sorting sorting, const ChildLess& custom) {
  switch (sorting) {
    case Sorting::None: break;
    case Sorting::Alphabetic:
      std::stable_sort(list.begin(), list.end(), [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
      break;
    case Sorting::Horizontal:
      std::stable_sort(list.begin(), list.end(),
                       [](GameObject* a, GameObject* b) { return a->localPosition().x < b->localPosition().x; });
      break;
    case Sorting::Vertical:
      std::stable_sort(list.begin(), list.end(),
                       [](GameObject* a, GameObject* b) { return a->localPosition().y > b->localPosition().y; });
      break;
    case Sorting::Custom:
      // Calling an empty std::function would throw, hence the test. The comparison must be a
      // strict ordering (false for equal items), as std::stable_sort requires.
      if (custom) std::stable_sort(list.begin(), list.end(), custom);
      break;
  }
}

// ---- Grid ----------------------------------------------------------------------------------

std::vector<GameObject*> Grid::GetChildList() const { return childList(gameObject(), hideInactive, sorting, onCustomSort); }

void Grid::Reposition() {
  // Cleared before the work, so a handler of onReposition can set it again and get another layout
  // in a later Update.
  repositionNow = false;
  auto list = GetChildList();
  // x counts along a line and y counts lines, whichever way the lines run. With maxPerLine 3, five
  // children get (0,0) (1,0) (2,0) (0,1) (1,1), leaving maxX 2 and maxY 1.
  int x = 0, y = 0, maxX = 0, maxY = 0;
  std::vector<Vec3> pos;
  pos.reserve(list.size());
  for (GameObject* t : list) {
    float z = t->localPosition().z;
    if (arrangement == Arrangement::Horizontal)
      pos.push_back({cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z});
    else
      pos.push_back({cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z});
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    // With maxPerLine 0 the line never wraps and x simply keeps counting.
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  }
  // The pivot says which point of the block of cell origins sits at the grid's origin.
  if (pivot != Pivot::TopLeft && !list.empty()) {
    Vec2 po = PivotOffset(pivot);
    // These are the highest indices, one less than the number of columns and rows, because the
    // block spans cell origins and not cell edges. Three columns of 200 span 400; with po.x 0.5 fx
    // is 200 and the origins land at -200, 0 and 200.
    float cols = static_cast<float>(arrangement == Arrangement::Horizontal ? maxX : maxY);
    float rows = static_cast<float>(arrangement == Arrangement::Horizontal ? maxY : maxX);
    float fx = lerp(0.0f, cols * cellWidth, po.x);
    float fy = lerp(-rows * cellHeight, 0.0f, po.y);
    for (auto& p : pos) {
      p.x -= fx;
      p.y -= fy;
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->setLocalPosition(pos[i]);
  onReposition();
}

void Grid::VisitFields(FieldVisitor& v) {
  v.Field("arrangement", arrangement);
  v.Field("sorting", sorting);
  v.Field("pivot", pivot);
  v.Field("maxPerLine", maxPerLine);
  v.Field("cellWidth", cellWidth);
  v.Field("cellHeight", cellHeight);
  v.Field("hideInactive", hideInactive);
  // A negative count from data becomes 0, one line. The custom comparison is not a visited field,
  // so code has to supply it.
  if (v.reading()) maxPerLine = std::max(0, maxPerLine);
}

void Grid::Start() { Reposition(); }

void Grid::Update() {
  if (repositionNow) Reposition();
}

// ---- Table ---------------------------------------------------------------------------------

std::vector<GameObject*> Table::GetChildList() const { return childList(gameObject(), hideInactive, sorting, onCustomSort); }

void Table::Reposition() {
  repositionNow = false;
  auto list = GetChildList();
  if (list.empty()) {
    onReposition();
    return;
  }
  const std::size_t n = list.size();
  // Zero columns means as many columns as children. The row count below rounds up: five children
  // in two columns give (5 + 1) / 2 = 3 rows.
  const std::size_t cols = columns > 0 ? static_cast<std::size_t>(columns) : n;
  const std::size_t rows = (n + cols - 1) / cols;
  // Each child's extent in the table's space (its own bounds scaled by its local scale).
  std::vector<Rect> b(n);
  std::vector<float> colW(cols, 0), rowH(rows, 0);
  for (std::size_t i = 0; i < n; ++i) {
    Rect r = CalculateRelativeBounds(list[i], list[i]);
    Vec3 s = list[i]->localScale();
    r = {r.x * s.x, r.y * s.y, r.width * std::fabs(s.x), r.height * std::fabs(s.y)};
    // A negative scale turns the scaled start into the far edge, so the rectangle is moved back by
    // its width. A span of 10 to 30 at scale -1 starts at -10, then becomes -30 to -10.
    if (s.x < 0) r.x -= r.width;
    if (s.y < 0) r.y -= r.height;
    b[i] = r;
    colW[i % cols] = std::max(colW[i % cols], r.width);
    rowH[i / cols] = std::max(rowH[i / cols], r.height);
  }
  Vec2 po = PivotOffset(cellAlignment);
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t cx = i % cols, cy = i / cols;
    float left = padding.x;
    // Padding lies on both sides of each cell, so neighbours are two paddings apart. With a first
    // column 100 wide and padding 5, the second starts at 5 + 100 + 10 = 115.
    for (std::size_t k = 0; k < cx; ++k) left += colW[k] + 2 * padding.x;
    float along = padding.y;
    for (std::size_t k = 0; k < cy; ++k) along += rowH[k] + 2 * padding.y;
    const Rect& r = b[i];
    float x = left + (colW[cx] - r.width) * po.x;  // the child's left edge
    float bottom;
    if (direction == Direction::Down) {
      // The slack in the row is shared out from the top here, since rows grow downwards: po.y 1
      // leaves the child at the top of its cell, 0 drops it by the full slack.
      float top = -along - (rowH[cy] - r.height) * (1 - po.y);
      bottom = top - r.height;
    } else {
      bottom = along + (rowH[cy] - r.height) * po.y;
    }
    Vec3 lp = list[i]->localPosition();
    // The bounds need not start at the child's own origin, so their offset is taken out. Bounds
    // starting at -50 with the left edge wanted at 0 put the child at x 50.
    list[i]->setLocalPosition({x - r.x, bottom - r.y, lp.z});
    float x1 = x + r.width, y1 = bottom + r.height;
    // The first child seeds the box; starting from zeros would wrongly pull the origin into it.
    if (i == 0) {
      minX = x;
      maxX = x1;
      minY = bottom;
      maxY = y1;
    } else {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x1);
      minY = std::min(minY, bottom);
      maxY = std::max(maxY, y1);
    }
  }
  if (pivot != Pivot::TopLeft) {
    // Moves the whole block so that its pivot point lies at the origin.
    Vec2 pp = PivotOffset(pivot);
    // The box covers the children themselves, not their cells, so outer padding and unused slack
    // do not count towards the pivot.
    float fx = minX + (maxX - minX) * pp.x, fy = minY + (maxY - minY) * pp.y;
    for (GameObject* c : list) {
      Vec3 lp = c->localPosition();
      c->setLocalPosition({lp.x - fx, lp.y - fy, lp.z});
    }
  }
  onReposition();
}

void Table::VisitFields(FieldVisitor& v) {
  v.Field("columns", columns);
  v.Field("direction", direction);
  v.Field("sorting", sorting);
  v.Field("pivot", pivot);
  v.Field("cellAlignment", cellAlignment);
  v.Field("padding", padding);
  v.Field("hideInactive", hideInactive);
  if (v.reading()) columns = std::max(0, columns);
}

void Table::Start() { Reposition(); }

void Table::Update() {
  if (repositionNow) Reposition();
}

}  // namespace eng::ui
