// Grids and tables: arrangement, lines, pivot, sorting, inactive children, repositioning now or in
// the next frame.
#include <map>

#include "engine/ui/grid.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Vec2;
using namespace eng::ui;

// Lays out four small widgets in cells 100 wide and 50 high and checks the local position each one
// gets. They are added as c, a, b, d, so a sorted layout differs from plain child order. The tests
// either call Reposition and look at once, or run a frame and let the grid do it. The table test
// at the end builds its own object, since there the cell sizes come from the children.
class GridTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gridGo = AddChild(root->gameObject(), "Grid");
    grid = gridGo->AddComponent<Grid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    for (const char* n : {"c", "a", "b", "d"}) Add(n, {0, 0}, {10, 10}, 0, gridGo);
  }
  Vec2 At(const char* name) const {
    auto p = gridGo->Find(name)->localPosition();
    return {p.x, p.y};
  }
  GameObject* gridGo = nullptr;
  Grid* grid = nullptr;
};

TEST_F(GridTest, ArrangementLinesPivotAndSorting) {
  struct Case {
    const char* what;
    Arrangement arrangement;
    // 0 means no limit: all four go in one line, up to x = 300.
    int maxPerLine;
    // Center shifts the whole block around the origin: two by two cells of 100 by 50 give x of -50
    // and 50 and y of 25 and -25.
    Pivot pivot;
    Sorting sorting;
    std::map<std::string, Vec2> expected;
  } cases[] = {
      {"one row by name", Arrangement::Horizontal, 0, Pivot::TopLeft, Sorting::Alphabetic,
       {{"a", {0, 0}}, {"b", {100, 0}}, {"c", {200, 0}}, {"d", {300, 0}}}},
      {"rows of two", Arrangement::Horizontal, 2, Pivot::TopLeft, Sorting::Alphabetic,
       {{"a", {0, 0}}, {"b", {100, 0}}, {"c", {0, -50}}, {"d", {100, -50}}}},
      {"columns of two", Arrangement::Vertical, 2, Pivot::TopLeft, Sorting::Alphabetic,
       {{"a", {0, 0}}, {"b", {0, -50}}, {"c", {100, 0}}, {"d", {100, -50}}}},
      {"centred block", Arrangement::Horizontal, 2, Pivot::Center, Sorting::Alphabetic,
       {{"a", {-50, 25}}, {"b", {50, 25}}, {"c", {-50, -25}}, {"d", {50, -25}}}},
      {"child order", Arrangement::Horizontal, 0, Pivot::TopLeft, Sorting::None,
       {{"c", {0, 0}}, {"a", {100, 0}}, {"b", {200, 0}}, {"d", {300, 0}}}},
  };
  // The cases share one grid, so each sets all four options and nothing carries over from the case
  // before.
  for (const auto& c : cases) {
    grid->arrangement = c.arrangement;
    grid->maxPerLine = c.maxPerLine;
    grid->pivot = c.pivot;
    grid->sorting = c.sorting;
    grid->Reposition();
    for (const auto& [name, pos] : c.expected) EXPECT_EQ(At(name.c_str()), pos) << c.what << ": " << name;
  }
}

TEST_F(GridTest, SortsByAComparison) {
  grid->SortBy([](GameObject* a, GameObject* b) { return a->name() > b->name(); });
  grid->Reposition();
  EXPECT_EQ(At("d"), (Vec2{0, 0}));
  EXPECT_EQ(At("a"), (Vec2{300, 0}));
}

TEST_F(GridTest, InactiveChildrenLeaveNoGapUnlessAsked) {
  grid->sorting = Sorting::Alphabetic;
  gridGo->Find("b")->SetActive(false);
  grid->Reposition();
  // With b skipped, c takes the second cell at 100; once inactive children count, b keeps that
  // cell and c moves to 200.
  EXPECT_EQ(At("c"), (Vec2{100, 0}));
  grid->hideInactive = false;
  grid->Reposition();
  EXPECT_EQ(At("c"), (Vec2{200, 0}));
}

TEST_F(GridTest, LaysOutAtStartAndInTheFrameAfterRepositionNow) {
  int laidOut = 0;
  // Added before the first frame so that the layout done at start is counted too.
  grid->onReposition += [&] { ++laidOut; };
  grid->sorting = Sorting::Alphabetic;
  RunFrames(1);  // Start
  EXPECT_EQ(laidOut, 1);
  EXPECT_EQ(At("d"), (Vec2{300, 0}));

  // A digit sorts before the letters, so this child takes the first cell and pushes a from 0 to
  // 100.
  Add("0first", {0, 0}, {10, 10}, 0, gridGo);
  grid->repositionNow = true;
  EXPECT_EQ(At("a"), (Vec2{0, 0}));  // not yet
  RunFrames(1);
  EXPECT_EQ(laidOut, 2);
  EXPECT_EQ(At("a"), (Vec2{100, 0}));
  // The grid clears the flag itself, so one request gives one layout.
  EXPECT_FALSE(grid->repositionNow);
}

TEST_F(UiTest, TableSizesColumnsAndRowsToTheirLargestChild) {
  auto* go = AddChild(root->gameObject(), "Table");
  auto* table = go->AddComponent<Table>();
  table->columns = 2;
  table->padding = {5, 5};
  // Centred widgets of different sizes.
  Add("A", {0, 0}, {100, 40}, 0, go);
  Add("B", {0, 0}, {50, 60}, 0, go);
  Add("C", {0, 0}, {80, 20}, 0, go);
  table->Reposition();
  auto at = [&](const char* n) {
    auto p = go->Find(n)->localPosition();
    return Vec2{p.x, p.y};
  };
  // Column widths 100 and 50, row heights 60 and 20; cells padded by 5 on each side.
  EXPECT_EQ(at("A"), (Vec2{5 + 50, -5 - 20}));
  // The first column takes 5 + 100 + 5 = 110, then come 5 of padding and half of B's width: x =
  // 140.
  EXPECT_EQ(at("B"), (Vec2{5 + 100 + 10 + 25, -5 - 30}));
  EXPECT_EQ(at("C"), (Vec2{5 + 40, -(5 + 60 + 10) - 10}));

  table->direction = Table::Direction::Up;
  table->Reposition();
  EXPECT_EQ(at("A"), (Vec2{55, 5 + 20 + 20}));  // at the top of its 60 high cell
  // Rows now grow upward: the first takes 70, then 5 of padding and half of C's height give 85.
  EXPECT_EQ(at("C"), (Vec2{45, 5 + 60 + 10 + 10}));
}

}  // namespace
}  // namespace sky::test
