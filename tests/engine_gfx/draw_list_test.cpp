/*
 * Builds small draw lists by hand and checks what comes out of them: the drawing order, the clip
 * kept with a command, the hashes that tell one frame from the next, and who is on top at a screen
 * point. Commands stay in commands() in the order they were added, while drawOrder() gives
 * positions into that array, so a sorted command is reached through both. The clip and owner in
 * force when add() runs go with the command, so they have to be set before it. FrameHistory and
 * ScreenMap then work on finished lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"
#include "engine/gfx/screen_map.h"
#include "engine/gfx/textures.h"
#include "gfx_test_util.h"

using namespace eng;
using namespace eng::gfx;

namespace {

// Turns the drawing order into submission numbers: a position from drawOrder() picks a command,
// whose index says when it was added. {2, 1, 0} therefore means that the last one added is drawn
// first.
std::vector<std::uint32_t> submissionOrderOf(const DrawList& list) {
  std::vector<std::uint32_t> out;
  for (auto i : list.drawOrder()) out.push_back(list.commands()[i].index);
  return out;
}

}  // namespace

// The keys weigh in the order of the test's name. Command 3 has order 32000 and still comes before
// 0, because UnderAll ranks below UI; 4 precedes 1 by depth, and 1 precedes 5 by submission. Rows
// 7 and 8 hold the ends of the 32-bit range, where a comparison by subtraction would overflow and
// misplace them.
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
  // The stored command carries the resolved rank, not the -1 it was given.
  EXPECT_EQ(list.commands()[1].layer, list.layers().defaultRank());
  EXPECT_EQ(submissionOrderOf(list), (std::vector<std::uint32_t>{2, 1, 0}));
}

// NaN compares false with everything, so a comparator that used it raw would break the strict
// ordering a sort relies on. One command in seven gets a NaN, spread over three orders, so NaN and
// plain depths meet within one order.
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
      // This comparison fails if either side is NaN, so passing also means that the depth kept in
      // the command is an ordinary number.
      EXPECT_LE(a.depth, b.depth);
    }
  }
}

// A rank is the layer's place in the back-to-front list of names, which is why the last of 12 has
// rank 11. Inserting or moving a layer shifts the ranks after it and shows up here.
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

// The fallback is the rank of Default, here 1. The second lookup of the same name must log nothing
// more, so the capture is set up before the first lookup and finds one line with the name.
TEST(SortingLayerTable, UnknownNameGoesToDefaultWithOneWarning) {
  gfxtest::LogCapture log;
  SortingLayers t({"Back", "Default", "Front"});
  EXPECT_EQ(t.rank("NoSuchLayer"), 1);
  EXPECT_EQ(t.rank("NoSuchLayer"), 1);
  EXPECT_EQ(t.rank("Front"), 2);
  EXPECT_EQ(log.count("NoSuchLayer"), 1);

  // Without a Default in the table the fallback is rank 0, the backmost layer.
  SortingLayers noDefault({"A", "B"});
  EXPECT_EQ(noDefault.rank("C"), 0);
}

TEST(DrawListClip, NestedClipsIntersectAndPopRestores) {
  DrawList list;
  list.add(RectCmd{});
  list.pushClip({10, 10, 100, 100});
  list.add(RectCmd{});
  // Both rectangles are in the same coordinates. The overlap with the outer clip runs from x 50 to
  // 110 and from y 10 to 30, which gives {50, 10, 60, 20}.
  list.pushClip({50, 0, 100, 30});
  list.add(RectCmd{});
  list.popClip();
  list.add(RectCmd{});
  list.popClip();
  list.add(RectCmd{});
  const auto& c = list.commands();
  EXPECT_EQ(list.clip(c[0]), nullptr);
  // Stops the test if there is no clip, since the next line dereferences the pointer; null is how
  // an unclipped command reads.
  ASSERT_NE(list.clip(c[1]), nullptr);
  EXPECT_EQ(list.clip(c[1])->rect, (Rect{10, 10, 100, 100}));
  ASSERT_NE(list.clip(c[2]), nullptr);
  EXPECT_EQ(list.clip(c[2])->rect, (Rect{50, 10, 60, 20}));
  EXPECT_EQ(list.clip(c[3])->rect, (Rect{10, 10, 100, 100}));
  EXPECT_EQ(list.clip(c[4]), nullptr);
}

// A pop with nothing pushed leaves the depth at 0 instead of counting below it, and commands added
// afterwards are unclipped.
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
  // order[0] is the command added second, as its order 0 comes before 10. The clip is found
  // through the command, so it does not matter that it was popped before the sort.
  EXPECT_NE(list.clip(list.commands()[order[0]]), nullptr);
  EXPECT_EQ(list.clip(list.commands()[order[1]]), nullptr);
}

namespace {

// One command alone in a list, built from a base by a change.
struct HashCase {
  // Serves as the failure message, and marks the row that must hash like the base when it reads
  // kUnchanged.
  const char* what;
  std::function<void(DrawList&)> add;
  bool moves;  // the change is only where the command stands
};

SpriteCmd baseSprite() {
  SpriteCmd s;
  s.sprite.texture = 3;
  s.sprite.src = {0, 0, 16, 16};
  s.dst = {10, 20, 30, 40};
  return s;
}

TextCmd baseText() {
  TextCmd t;
  t.text = "Coins";
  t.position = {5, 6};
  return t;
}

// Packs a base and one edit into a callable that adds the edited command. Both are captured by
// value and the base is copied anew on each call, so edits do not build up. Callers spell out Cmd
// because a lambda does not match std::function in template deduction.
template <class Cmd>
std::function<void(DrawList&)> with(Cmd base, std::function<void(Cmd&)> change) {
  return [base, change](DrawList& l) {
    Cmd c = base;
    change(c);
    l.add(c);
  };
}

const char* const kUnchanged = "unchanged";

}  // namespace

// A frame is left as it is when its hashes match the last one's, so every field that changes
// what a command draws must change its hash; one that only moves it keeps its shape hash.
TEST(DrawListHash, EveryChangeOfWhatIsDrawnChangesTheHash) {
  const auto layout = std::make_shared<const TextLayout>();
  // The untouched row has to stay first, because the loop below takes its base from front(). A new
  // row must set a value that differs from the base or the field's default, or it describes the
  // same picture and its hash cannot change. The quarter-pixel move in x shows that positions
  // enter the content hash unrounded.
  const std::vector<HashCase> sprites = {
      {kUnchanged, with<SpriteCmd>(baseSprite(), [](SpriteCmd&) {}), false},
      {"texture", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.sprite.texture = 4; }), false},
      {"placeholder", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.sprite.placeholder = 1; }), false},
      {"source", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.sprite.src.x = 1; }), false},
      {"source size", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.sprite.src.h = 15; }), false},
      {"border", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.sprite.border.bottom = 2; }), false},
      {"x", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.dst.x += 0.25f; }), true},
      {"y", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.dst.y -= 3; }), true},
      {"width", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.dst.width += 1; }), false},
      {"height", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.dst.height += 1; }), false},
      {"rotation", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.rotation = 1; }), false},
      {"pivot", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.pivot.y = 0; }), false},
      {"alpha", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.color.a = 0.99f; }), false},
      {"tint", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.color.g = 0.5f; }), false},
      {"flip x", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.flipX = true; }), false},
      {"flip y", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.flipY = true; }), false},
      {"sliced", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.sliced = true; }), false},
      {"fill", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.fill = FillMethod::Radial90; }), false},
      {"fill amount", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.fillAmount = 0.5f; }), false},
      {"fill inverted", with<SpriteCmd>(baseSprite(), [](SpriteCmd& s) { s.fillInvert = true; }), false},
      {"clipped",
       [](DrawList& l) {
         // The clip is state of the list and not a field of the command, so this row cannot go
         // through with(). It cuts the sprite, which spans y 20 to 60, at 50, and so counts as a
         // change of shape.
         l.pushClip({0, 0, 50, 50});
         l.add(baseSprite());
         l.popClip();
       },
       false},
      {"soft clip",
       [](DrawList& l) {
         l.pushClip({0, 0, 50, 50}, {4, 0});
         l.add(baseSprite());
         l.popClip();
       },
       false},
  };
  const std::vector<HashCase> rects = {
      {kUnchanged, with<RectCmd>(RectCmd{{1, 2, 3, 4}}, [](RectCmd&) {}), false},
      {"moved", with<RectCmd>(RectCmd{{1, 2, 3, 4}}, [](RectCmd& r) { r.dst.x = 9; }), true},
      {"wider", with<RectCmd>(RectCmd{{1, 2, 3, 4}}, [](RectCmd& r) { r.dst.width = 9; }), false},
      {"colour", with<RectCmd>(RectCmd{{1, 2, 3, 4}}, [](RectCmd& r) { r.color.b = 0; }), false},
      {"corners", with<RectCmd>(RectCmd{{1, 2, 3, 4}}, [](RectCmd& r) { r.radius = 2; }), false},
  };
  const std::vector<HashCase> texts = {
      {kUnchanged, with<TextCmd>(baseText(), [](TextCmd&) {}), false},
      {"text", with<TextCmd>(baseText(), [](TextCmd& t) { t.text = "Coins!"; }), false},
      {"font", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.font = "Other"; }), false},
      {"size", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.size = 21; }), false},
      {"bold", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.bold = true; }), false},
      {"alignment", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.align = HAlign::Right; }), false},
      {"box", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.box = {100, 0}; }), false},
      {"overflow", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.overflow = Overflow::ShrinkContent; }), false},
      {"line limit", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.maxLines = 1; }), false},
      {"codes read", with<TextCmd>(baseText(), [](TextCmd& t) { t.style.markup = false; }), false},
      {"scale", with<TextCmd>(baseText(), [](TextCmd& t) { t.scale = 1.5f; }), false},
      {"laid out ahead", with<TextCmd>(baseText(), [layout](TextCmd& t) { t.layout = layout; }), false},
      {"moved", with<TextCmd>(baseText(), [](TextCmd& t) { t.position.x = 6; }), true},
      {"pivot", with<TextCmd>(baseText(), [](TextCmd& t) { t.pivot = {1, 0}; }), false},
      {"tint", with<TextCmd>(baseText(), [](TextCmd& t) { t.tint.r = 0; }), false},
      {"outline", with<TextCmd>(baseText(), [](TextCmd& t) { t.effect.style = EffectStyle::Outline; }), false},
      {"outline colour", with<TextCmd>(baseText(), [](TextCmd& t) { t.effect.color.a = 0.5f; }), false},
      {"outline width", with<TextCmd>(baseText(), [](TextCmd& t) { t.effect.distance = {2, 2}; }), false},
  };
  // The hashes compared come from separate lists and must still agree for the unchanged row, so
  // nothing particular to one list, such as an address, may enter them.
  for (const auto* table : {&sprites, &rects, &texts}) {
    DrawList base;
    table->front().add(base);
    const DrawCommand& b = base.commands().front();
    for (const HashCase& c : *table) {
      DrawList l;
      c.add(l);
      const DrawCommand& k = l.commands().front();
      // Compares the characters; comparing the two pointers would test addresses.
      const bool same = std::string(c.what) == kUnchanged;
      EXPECT_EQ(l.contentHash(k) == base.contentHash(b), same) << c.what;
      // A pure move alters the content hash and keeps the shape hash: a rectangle's x going from 1
      // to 9 does that, while a width of 9 changes both.
      EXPECT_EQ(l.shapeHash(k) == base.shapeHash(b), same || c.moves) << c.what;
    }
  }
}

TEST(FrameHistory, TellsHowMuchOfAFrameStayedAndWhatMovedTogether) {
  // Five rectangles on the default layer, ordered 0 to 4, shift together with pan; a sixth on UI
  // is placed by front alone. The frame's size and clear colour are not commands, so they travel
  // beside the list as a separate value.
  auto frame = [](Vec2 pan, float front, Color clear = {0, 0, 0, 1}) {
    DrawList l;
    for (int i = 0; i < 5; ++i) l.add(RectCmd{{i * 10.0f + pan.x, pan.y, 8, 8}}, Sort{-1, i});
    l.add(RectCmd{{front, 0, 8, 8}}, Sort{l.layer("UI")});
    return std::make_pair(std::move(l), frameLook(64, 64, clear, 0));
  };
  FrameHistory h;
  // An update compares with the frame passed in the call before, so the checks below form a
  // sequence and cannot be reordered.
  auto update = [&](const std::pair<DrawList, std::uint64_t>& f) { return h.update(f.first, f.first.drawOrder(), f.second); };
  EXPECT_EQ(update(frame({0, 0}, 0)), 0u) << "nothing to compare the first frame with";
  EXPECT_FALSE(h.same());
  EXPECT_EQ(update(frame({0, 0}, 0)), 6u);
  EXPECT_TRUE(h.same());
  EXPECT_EQ(update(frame({0, 0}, 3)), 5u) << "the front moved";
  EXPECT_FALSE(h.same());
  // The UI rectangle stayed at 3, yet the count is 0: unchanged commands are counted from the
  // start of the drawing order, up to the first that differs.
  EXPECT_EQ(update(frame({2.5f, -1}, 3)), 0u) << "everything behind moved";
  Vec2 d;
  // The sixth command moved by nothing while the five before it share one offset, so the run ends
  // at 5.
  EXPECT_EQ(movedPrefix(h.previous(), h.marks(), d), 5u) << "together, by one offset";
  EXPECT_EQ(d, (Vec2{2.5f, -1}));
  EXPECT_EQ(update(frame({2.5f, -1}, 3, {1, 0, 0, 1})), 0u) << "another clear colour is another frame";
  EXPECT_FALSE(h.comparable());
}

TEST(FrameHistory, MovedPrefixStopsWhereACommandMovesOtherwiseOrChanges) {
  // The number fills both leading fields, so a moved mark differs from its earlier self in
  // position alone.
  auto marks = [](std::vector<std::pair<std::uint64_t, Vec2>> v) {
    std::vector<CommandMark> out;
    for (auto& [shape, pos] : v) out.push_back({shape, shape, pos});
    return out;
  };
  struct Case {
    const char* what;
    std::vector<CommandMark> a, b;
    std::size_t n;
    Vec2 d;
  };
  // The first pair sets the offset and the later ones must match it: (0, 0) to (3, 1) gives {3,
  // 1}, but (5, 5) to (9, 6) is {4, 1}, so the run ends at 1. Floats between 16384 and 32768 lie
  // 1/512 apart, so 18615.95 and 18619.953 are stored 4.00390625 apart. That is two steps from the
  // offset of 4 and still matches, while a difference of 5 does not.
  const std::vector<Case> cases = {
      {"all still", marks({{1, {0, 0}}, {2, {5, 5}}}), marks({{1, {0, 0}}, {2, {5, 5}}}), 2, {0, 0}},
      {"all by one offset", marks({{1, {0, 0}}, {2, {5, 5}}}), marks({{1, {3, 1}}, {2, {8, 6}}}), 2, {3, 1}},
      {"the second by another", marks({{1, {0, 0}}, {2, {5, 5}}}), marks({{1, {3, 1}}, {2, {9, 6}}}), 1, {3, 1}},
      {"the second changed", marks({{1, {0, 0}}, {2, {5, 5}}}), marks({{1, {0, 0}}, {7, {5, 5}}}), 1, {0, 0}},
      {"the first changed", marks({{1, {0, 0}}, {2, {5, 5}}}), marks({{7, {0, 0}}, {2, {5, 5}}}), 0, {0, 0}},
      {"one more in the next", marks({{1, {0, 0}}}), marks({{1, {1, 0}}, {2, {5, 5}}}), 1, {1, 0}},
      // Parked far off the screen, a position moves in the float's coarse steps there.
      {"one far off", marks({{1, {10, 10}}, {2, {18615.95f, -18734.37f}}}),
       marks({{1, {14, 10}}, {2, {18619.953f, -18734.37f}}}), 2, {4, 0}},
      {"one far off by a pixel more", marks({{1, {10, 10}}, {2, {18615.95f, -18734.37f}}}),
       marks({{1, {14, 10}}, {2, {18620.95f, -18734.37f}}}), 1, {4, 0}},
      {"nothing", {}, marks({{1, {0, 0}}}), 0, {0, 0}},
  };
  for (const Case& c : cases) {
    // Starts at a value that none of the cases expects, so {0, 0} proves that d is written even
    // when the run is empty.
    Vec2 d{-1, -1};
    EXPECT_EQ(movedPrefix(c.a, c.b, d), c.n) << c.what;
    EXPECT_EQ(d, c.d) << c.what;
  }
}

// What a player sees at a point is whoever drew last there, in drawing order rather than in the
// order the drawers ran; faint, clipped-away and off-frame parts hide nothing.
TEST(ScreenMapTest, ThePointBelongsToWhatIsDrawnOnTop) {
  DrawList list;
  const int def = list.layer("Default"), ui = list.layer("UI");
  SpriteRef pic;
  pic.texture = 1;
  // The owner applies to commands added after setOwner(), so it is set first. Order and depth are
  // the same throughout, so sprites on one layer stack in the order of these calls.
  auto sprite = [&](std::uint32_t owner, Rect dst, int layer, float alpha = 1) {
    list.setOwner(owner);
    SpriteCmd c;
    c.sprite = pic;
    c.dst = dst;
    c.color = Color{1, 1, 1, alpha};
    list.add(c, Sort{layer, 0, 0});
  };
  sprite(2, {100, 100, 50, 50}, ui);   // a HUD counter, drawn later though added first
  sprite(1, {80, 80, 100, 100}, def);  // a unit
  sprite(3, {0, 0, 300, 300}, ui, 0.05f);  // a shade too faint to hide anything
  list.pushClip({0, 0, 90, 90});
  sprite(4, {0, 0, 200, 200}, ui);  // a list entry clipped to its panel's corner
  list.popClip();
  list.setOwner(0);

  const ScreenMap map = ScreenMap::Of(list, 720, 1280);
  struct Case {
    Vec2 p;
    std::uint32_t top;
  };
  // (120, 120) belongs to the counter although the faint shade is drawn after it. (95, 95) is
  // inside the rectangle of 4 but outside its clip of 90, so the unit shows. (250, 250) has
  // nothing but the shade and (-5, 10) is off the frame; both give 0, the answer for no owner.
  for (const Case& c : {Case{{120, 120}, 2}, Case{{170, 170}, 1}, Case{{85, 85}, 4}, Case{{95, 95}, 1},
                        Case{{250, 250}, 0}, Case{{-5, 10}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(map.topAt(c.p), c.top);
  }
  // The box covers what the owner drew, including the parts that the counter and the list entry
  // hide.
  const auto unitBox = map.drawnBy([](std::uint32_t o) { return o == 1; });
  ASSERT_TRUE(unitBox);
  EXPECT_EQ(*unitBox, (Rect{80, 80, 100, 100}));
  // The unit shows around the counter: the nearest point to its middle where it is on top.
  const auto seen = map.visiblePoint([](std::uint32_t o) { return o == 1; });
  ASSERT_TRUE(seen);
  // The unit's middle, (130, 130), lies under the counter, which spans 100 to 150, so the middle
  // itself would fail here.
  EXPECT_EQ(map.topAt(*seen), 1u);
  EXPECT_FALSE(map.visiblePoint([](std::uint32_t o) { return o == 9; })) << "drew nothing";
}

// A picture hides what is under it only where it is not see-through: a cloud's round edge leaves
// the field behind it in view.
TEST(ScreenMapTest, ASeeThroughPartOfAPictureHidesNothing) {
  Textures textures;
  Image puff(4, 4);  // transparent but for its right half
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x < 4; ++x) puff.row(y)[x] = 0xFF000000u | 0x00FFFFFFu;
  const TextureId id = textures.add("puff", std::move(puff));
  DrawList list;
  SpriteRef field;
  field.texture = 1;
  list.setOwner(1);
  SpriteCmd under;
  under.sprite = field;
  under.dst = {0, 0, 40, 40};
  list.add(under);
  list.setOwner(2);
  SpriteCmd cloud;
  cloud.sprite.texture = id;
  cloud.sprite.src = {0, 0, 4, 4};
  cloud.dst = {0, 0, 40, 40};
  list.add(cloud, Sort{list.layer("UI"), 0, 0});
  // With the textures at hand the map can look at the picture's pixels. Four columns are stretched
  // over 40 units, ten to a column: x 5 falls in column 0, which is clear, and x 35 in column 3,
  // which is solid.
  const ScreenMap map = ScreenMap::Of(list, 100, 100, &textures);
  EXPECT_EQ(map.topAt({5, 20}), 1u) << "the cloud's clear half";
  EXPECT_EQ(map.topAt({35, 20}), 2u);
  cloud.flipX = true;
  // The first list already holds the unflipped cloud, so the mirrored one needs its own. There x 5
  // reads column 3.
  DrawList flipped;
  flipped.setOwner(1);
  flipped.add(under);
  flipped.setOwner(2);
  flipped.add(cloud, Sort{flipped.layer("UI"), 0, 0});
  EXPECT_EQ(ScreenMap::Of(flipped, 100, 100, &textures).topAt({5, 20}), 2u) << "mirrored, its solid half is on the left";
}
