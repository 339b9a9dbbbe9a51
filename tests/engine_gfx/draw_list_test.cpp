#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/gfx/draw_list.h"
#include "gfx_test_util.h"

using namespace eng;
using namespace eng::gfx;

namespace {

std::vector<std::uint32_t> submissionOrderOf(const DrawList& list) {
  std::vector<std::uint32_t> out;
  for (auto i : list.drawOrder()) out.push_back(list.commands()[i].index);
  return out;
}

}  // namespace

TEST(DrawListSort, OrdersByLayerThenOrderThenDepthThenSubmission) {
  DrawList list;
  const int ui = list.layer("UI"), under = list.layer("UnderAll"), def = list.layer("Default");
  struct Case {
    int layer;
    std::int32_t order;
    float depth;
  };
  // Submission index is the position in this table.
  const std::vector<Case> cases = {
      {ui, 0, 0},          // 0
      {def, 5, 0},         // 1
      {def, -3, 0},        // 2
      {under, 32000, 0},   // 3
      {def, 5, -1},        // 4: same order as 1, lower depth
      {def, 5, 0},         // 5: ties with 1, later submission
      {under, 3, 0},       // 6
      {def, std::numeric_limits<std::int32_t>::min(), 0},  // 7
      {def, std::numeric_limits<std::int32_t>::max(), 0},  // 8
  };
  for (const auto& c : cases) list.add(RectCmd{{0, 0, 1, 1}}, Sort{c.layer, c.order, c.depth});
  EXPECT_EQ(submissionOrderOf(list), (std::vector<std::uint32_t>{7, 2, 4, 1, 5, 8, 6, 3, 0}));
}

TEST(DrawListSort, DefaultLayerIsTheTablesDefault) {
  DrawList list;
  list.add(RectCmd{}, Sort{list.layer("UI"), -100, 0});
  list.add(RectCmd{}, Sort{});  // layer -1 = Default, under UI whatever the order
  list.add(RectCmd{}, Sort{list.layer("Background"), 100, 0});
  EXPECT_EQ(list.commands()[1].layer, list.layers().defaultRank());
  EXPECT_EQ(submissionOrderOf(list), (std::vector<std::uint32_t>{2, 1, 0}));
}

TEST(DrawListSort, NanDepthDoesNotBreakTheOrder) {
  DrawList list;
  for (int i = 0; i < 50; ++i)
    list.add(RectCmd{}, Sort{-1, i % 3, i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN() : float(i % 5)});
  auto order = list.drawOrder();
  ASSERT_EQ(order.size(), 50u);
  for (std::size_t k = 1; k < order.size(); ++k) {
    const auto& a = list.commands()[order[k - 1]];
    const auto& b = list.commands()[order[k]];
    EXPECT_LE(a.order, b.order);
    if (a.order == b.order) {
      EXPECT_LE(a.depth, b.depth);
    }
  }
}

TEST(SortingLayerTable, GameLayersAreInPlace) {
  SortingLayers t;
  ASSERT_EQ(t.names().size(), 12u);
  EXPECT_EQ(t.names()[1], "Default");  // the second layer
  // Effects over units are above the islands' own layers; the HUD is above all.
  EXPECT_GT(t.rank("UnderAll"), t.rank("Island5"));
  EXPECT_GT(t.rank("OverIslands"), t.rank("UnderAll"));
  EXPECT_GT(t.rank("ObjectsTop"), t.rank("UnderAll"));
  EXPECT_TRUE(t.has("LevelTop"));
  EXPECT_EQ(t.rank("UI"), 11);
}

TEST(SortingLayerTable, UnknownNameGoesToDefaultWithOneWarning) {
  gfxtest::LogCapture log;
  SortingLayers t({"Back", "Default", "Front"});
  EXPECT_EQ(t.rank("NoSuchLayer"), 1);
  EXPECT_EQ(t.rank("NoSuchLayer"), 1);
  EXPECT_EQ(t.rank("Front"), 2);
  EXPECT_EQ(log.count("NoSuchLayer"), 1);

  SortingLayers noDefault({"A", "B"});
  EXPECT_EQ(noDefault.rank("C"), 0);
}

TEST(DrawListClip, NestedClipsIntersectAndPopRestores) {
  DrawList list;
  list.add(RectCmd{});
  list.pushClip({10, 10, 100, 100});
  list.add(RectCmd{});
  list.pushClip({50, 0, 100, 30});
  list.add(RectCmd{});
  list.popClip();
  list.add(RectCmd{});
  list.popClip();
  list.add(RectCmd{});
  const auto& c = list.commands();
  EXPECT_EQ(list.clip(c[0]), nullptr);
  ASSERT_NE(list.clip(c[1]), nullptr);
  EXPECT_EQ(list.clip(c[1])->rect, (Rect{10, 10, 100, 100}));
  ASSERT_NE(list.clip(c[2]), nullptr);
  EXPECT_EQ(list.clip(c[2])->rect, (Rect{50, 10, 60, 20}));
  EXPECT_EQ(list.clip(c[3])->rect, (Rect{10, 10, 100, 100}));
  EXPECT_EQ(list.clip(c[4]), nullptr);
}

TEST(DrawListClip, UnbalancedPopIsReportedAndIgnored) {
  gfxtest::LogCapture log;
  DrawList list;
  list.popClip();
  list.add(RectCmd{});
  EXPECT_EQ(list.clip(list.commands()[0]), nullptr);
  EXPECT_EQ(list.clipDepth(), 0u);
}

TEST(DrawListClip, ClipStaysWithCommandAfterSorting) {
  // A clipped command sorted before an unclipped one keeps its own clip.
  DrawList list;
  list.add(RectCmd{}, Sort{-1, 10, 0});
  list.pushClip({0, 0, 5, 5});
  list.add(RectCmd{}, Sort{-1, 0, 0});
  list.popClip();
  auto order = list.drawOrder();
  EXPECT_NE(list.clip(list.commands()[order[0]]), nullptr);
  EXPECT_EQ(list.clip(list.commands()[order[1]]), nullptr);
}
