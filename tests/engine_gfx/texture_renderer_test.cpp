// The texture renderer (what the window draws with) against the software renderer (what headless
// runs and screenshots draw with): the same lists must give the same pictures, frame after frame,
// whatever part of the frame it keeps. Run on SDL's software renderer, which every machine has,
// and on OpenGL through SDL's offscreen driver where the machine has a driver for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/gfx/fonts.h"
#include "engine/gfx/image_compare.h"
#include "engine/gfx/software_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/material.h"
#include "gfx_test_util.h"
#include "scene_fixture.h"
#include "support/sdl_canvas.h"

using namespace eng;
using namespace eng::gfx;
using testsupport::SdlBackEnd;
using testsupport::SdlCanvas;

namespace {

// Sprites the market scene lacks: the other radial fills, inverted fills, a turned 9-slice, flips
// on both axes, text laid out at a scale, round dots, a picture larger than the frame and a clip
// whose edges fade on both axes over sprites, text and dots.
void buildShapes(DrawList& list, Textures& tex) {
  const SpriteRef disc = tex.sprite("TestAtlas", "disc");
  const SpriteRef frame = tex.sprite("TestAtlas", "frame");
  const SpriteRef bar = tex.sprite("TestAtlas", "bar");
  const int ui = list.layer("UI");
  list.add(RectCmd{{0, 0, 360, 480}, {0.9f, 0.85f, 0.7f, 1}}, Sort{list.layer("Background")});
  SpriteCmd big;
  big.sprite = bar;
  big.dst = {-40, -20, 440, 90};
  big.color = {1, 1, 1, 0.6f};
  list.add(big, Sort{list.layer("Background"), 1});
  const FillMethod fills[] = {FillMethod::Radial180, FillMethod::Radial90, FillMethod::Radial360, FillMethod::Vertical};
  for (int i = 0; i < 8; ++i) {
    SpriteCmd f;
    f.sprite = disc;
    f.dst = {12 + (i % 4) * 86.0f, 84 + (i / 4) * 80.0f, 70, 70};
    f.fill = fills[i % 4];
    f.fillAmount = 0.35f + 0.12f * i;
    f.fillInvert = i >= 4;
    list.add(f, Sort{-1, i});
  }
  SpriteCmd turned;
  turned.sprite = frame;
  turned.sliced = true;
  turned.dst = {40, 260, 160, 60};
  turned.rotation = -20;
  turned.color = {1, 0.7f, 0.7f, 1};
  list.add(turned, Sort{-1, 20});
  SpriteCmd flipped;
  flipped.sprite = bar;
  flipped.dst = {220, 250, 120, 40};
  flipped.flipX = flipped.flipY = true;
  list.add(flipped, Sort{-1, 20});
  TextCmd scaled = gfxtest::label("Scaled [u]text[/u]", {220, 300}, 14, {0.2f, 0.1f, 0.4f, 1});
  scaled.scale = 1.5f;
  list.add(scaled, Sort{ui, 1});
  for (int i = 0; i < 12; ++i) {
    const float r = 2.0f + i;
    list.add(RectCmd{{16 + i * 28.0f, 340, r * 2, r * 2}, {0.2f + i * 0.05f, 0.4f, 0.9f, 0.8f}, r}, Sort{ui, 2});
  }
  list.pushClip({20, 380, 320, 90}, {14, 10});
  for (int i = 0; i < 6; ++i) {
    SpriteCmd d;
    d.sprite = disc;
    d.dst = {10 + i * 56.0f, 376, 48, 48};
    d.rotation = i * 15.0f;
    list.add(d, Sort{ui, 3});
  }
  TextCmd faded = gfxtest::label("Edges fade out", {24, 430}, 24, {1, 1, 1, 1});
  faded.effect = {EffectStyle::Outline, {0.3f, 0, 0, 1}, {1, 1}};
  list.add(faded, Sort{ui, 4});
  list.add(RectCmd{{200, 428, 160, 30}, {0, 0.5f, 0, 0.7f}, 8}, Sort{ui, 4});
  list.popClip();
}

// A busy frame: a backdrop, 90 sprites behind and a few widgets in front. OFFSET moves the
// front-most sprite, BACKTINT recolours one sprite far behind, PAN moves the backdrop and the
// sprites behind together, as a pan of the world does.
void buildBusy(DrawList& list, Textures& tex, float offset, Color backTint, Vec2 pan = {0, 0}) {
  const SpriteRef disc = tex.sprite("TestAtlas", "disc");
  list.add(RectCmd{{-400 + pan.x, -400 + pan.y, 1160, 1280}, {0.3f, 0.5f, 0.35f, 1}}, Sort{list.layer("Background")});
  for (int i = 0; i < 90; ++i) {
    SpriteCmd s;
    s.sprite = disc;
    s.dst = {float((i * 37) % 330) + pan.x, float((i * 53) % 440) + pan.y, 28, 28};
    s.color = i == 3 ? backTint : Color{1, 1, 1, 1};
    list.add(s, Sort{-1, i});
  }
  const int ui = list.layer("UI");
  list.add(RectCmd{{8, 8, 200, 40}, {0, 0, 0, 0.5f}, 8}, Sort{ui, 0});
  list.add(gfxtest::label("Coins 120", {16, 16}, 20), Sort{ui, 1});
  SpriteCmd front;
  front.sprite = disc;
  front.dst = {150 + offset, 300, 40, 40};
  list.add(front, Sort{ui, 2});
}

// A street: a ground and a haze over the whole frame, translucent houses in rows (ordered by
// their place) and a walker whose order lies between the third house and the fourth, so that it
// passes in front of some houses and behind others. PAN moves all but the label, as the world's
// pan does; the walker is where WALKER says in the world.
void buildStreet(DrawList& list, Textures& tex, Vec2 walker, int houses, const char* label, Vec2 pan = {0, 0}) {
  const SpriteRef disc = tex.sprite("TestAtlas", "disc");
  list.add(RectCmd{{-400 + pan.x, -400 + pan.y, 1160, 1280}, {0.35f, 0.55f, 0.3f, 1}}, Sort{list.layer("Background")});
  list.add(RectCmd{{-40 + pan.x, -40 + pan.y, 440, 560}, {0.9f, 0.9f, 1, 0.4f}}, Sort{list.layer("Background"), 1});
  for (int i = 0; i < houses; ++i) {
    SpriteCmd h;
    h.sprite = disc;
    h.dst = {20 + (i % 6) * 52.0f + pan.x, 90 + (i / 6) * 70.0f + pan.y, 64, 64};
    h.color = {1, 0.85f, 0.7f, 0.7f};
    list.add(h, Sort{-1, i * 10});
  }
  SpriteCmd w;
  w.sprite = disc;
  w.dst = {walker.x + pan.x, walker.y + pan.y, 36, 36};
  w.color = {0.9f, 0.1f, 0.1f, 0.85f};
  list.add(w, Sort{-1, 25});
  list.add(gfxtest::label(label, {16, 16}, 20), Sort{list.layer("UI"), 1});
}

// Sprites drawn through materials: a texture scrolled past its edges, one repeated twice across and
// tinted, and a scrolled one turned and mirrored, as the scenery's water and rays draw.
void buildMaterials(DrawList& list, Textures& tex) {
  list.add(RectCmd{{0, 0, 360, 480}, {0.2f, 0.3f, 0.5f, 1}}, Sort{list.layer("Background")});
  struct Case {
    Rect dst;
    Vec2 offset, scale;
    Color tint;
    float rotation;
    bool flip;
  };
  const Case cases[] = {
      {{20, 20, 320, 120}, {0.3f, 0.6f}, {1, 1}, Color::white(), 0, false},
      {{20, 170, 200, 100}, {0, 0}, {2, 1}, {1, 0.6f, 0.6f, 0.8f}, 0, false},
      {{180, 300, 150, 120}, {-0.45f, 0.2f}, {1.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, 25, true},
  };
  int order = 0;
  for (const Case& c : cases) {
    Material m;
    m.mainTexture = "TestAtlas/disc";
    m.mainTextureOffset = c.offset;
    m.mainTextureScale = c.scale;
    m.color = c.tint;
    SpriteCmd cmd;
    cmd.sprite = tex.sprite("TestAtlas", "bar");
    cmd.dst = c.dst;
    cmd.rotation = c.rotation;
    cmd.flipX = c.flip;
    AddMaterialSprite(list, tex, cmd, m, Sort{-1, order++});
  }
}

struct Scene {
  const char* name;
  std::function<void(DrawList&, Textures&)> build;
};

const Scene kScenes[] = {
    {"market", [](DrawList& l, Textures& t) { gfxtest::buildScene(l, t); }},
    {"shapes", buildShapes},
    {"busy", [](DrawList& l, Textures& t) { buildBusy(l, t, 0, {1, 1, 1, 1}); }},
    {"materials", buildMaterials},
};

class TextureRendererTest : public ::testing::TestWithParam<SdlBackEnd> {
 protected:
  void SetUp() override {
    // A folder of its own: the tests of the suite run side by side.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = gfxtest::scratchDir("texture_renderer_" + name);
    gfxtest::installAtlas(textures_, dir_);
    std::string why;
    canvas_ = SdlCanvas::Make(GetParam(), textures_, fonts_, 360, 480, &why);
    if (!canvas_) GTEST_SKIP() << testsupport::BackEndName(GetParam()) << " is not here: " << why;
    canvas_->renderer().setClearColor(clear_);
    software_.setClearColor(clear_);
  }

  // Draws LIST both ways (the canvas as it comes: drawn anew or kept) and compares the pictures;
  // on a mismatch both and their difference are left in the scratch folder.
  void ExpectSamePicture(const DrawList& list, const std::string& name) {
    software_.render(list);
    const Image ours = canvas_->Read();
    const CompareOptions o = testsupport::SameLook(GetParam());
    const CompareResult r = compareImages(ours, software_.image(), o);
    EXPECT_TRUE(r.match) << name << ": " << r.summary();
    if (!r.match) {
      savePng(ours, dir_ / (name + "_textures.png"));
      savePng(software_.image(), dir_ / (name + "_software.png"));
      savePng(diffImage(ours, software_.image(), o.channelTolerance), dir_ / (name + "_diff.png"));
    }
  }

  // Draws LIST on a second canvas of the same kind, anew (nothing kept), and expects the pixels of
  // the first: what the kept back saves must never show. OpenGL samples a picture alike however it
  // is clipped; SDL's software renderer starts a clipped scaled copy at the nearest texel, so a
  // picture cut by a part drawn again may shift by a texel along the cut, and no more.
  // PIXELFORPIXEL asks every back end for the picture drawn anew exactly.
  void ExpectSameAsDrawnAnew(const DrawList& list, const std::string& name, bool pixelForPixel = false) {
    if (!fresh_) {
      std::string why;
      fresh_ = SdlCanvas::Make(GetParam(), textures_, fonts_, 360, 480, &why);
      ASSERT_TRUE(fresh_) << why;
      fresh_->renderer().setClearColor(clear_);
    }
    fresh_->renderer().reset();
    ASSERT_TRUE(fresh_->Draw(list, true));
    CompareOptions exact;
    exact.channelTolerance = 2;
    exact.maxDifferingFraction = 0;
    if (GetParam() != SdlBackEnd::OpenGl && !pixelForPixel) {
      exact.maxDifferingFraction = 0.02;
      exact.blockSize = 8;
      exact.blockTolerance = 20;
    }
    const Image ours = canvas_->Read(), anew = fresh_->Read();
    const CompareResult r = compareImages(ours, anew, exact);
    EXPECT_TRUE(r.match) << name << ": " << r.summary();
    if (!r.match) {
      savePng(ours, dir_ / (name + "_kept.png"));
      savePng(anew, dir_ / (name + "_anew.png"));
      savePng(diffImage(ours, anew, exact.channelTolerance), dir_ / (name + "_diff.png"));
    }
  }

  void SetClear(Color c) {
    clear_ = c;
    canvas_->renderer().setClearColor(c);
    software_.setClearColor(c);
  }

  std::filesystem::path dir_;
  Fonts fonts_;
  Textures textures_;
  Color clear_{0.1f, 0.1f, 0.12f, 1};
  SoftwareRenderer software_{textures_, fonts_, 360, 480};
  std::unique_ptr<SdlCanvas> canvas_;
  std::unique_ptr<SdlCanvas> fresh_;
};

TEST_P(TextureRendererTest, DrawsWhatTheSoftwareRendererDraws) {
  for (const Scene& s : kScenes) {
    DrawList list;
    s.build(list, textures_);
    ASSERT_TRUE(canvas_->Draw(list, true));
    ExpectSamePicture(list, s.name);
  }
}

TEST_P(TextureRendererTest, AFrameLikeTheOneDrawnIsLeftAsItIs) {
  DrawList list;
  gfxtest::buildScene(list, textures_);
  ASSERT_TRUE(canvas_->Draw(list));
  canvas_->Paint({255, 0, 255, 255});
  EXPECT_FALSE(canvas_->Draw(list)) << "the same frame again";
  EXPECT_EQ(canvas_->Read().straightAt(180, 240), (Rgba8{255, 0, 255, 255})) << "nothing was drawn";
  EXPECT_EQ(canvas_->renderer().stats().skipped, 1u);

  // The same frame built anew is still the same frame; a forced draw draws it.
  DrawList again;
  gfxtest::buildScene(again, textures_);
  EXPECT_FALSE(canvas_->Draw(again));
  EXPECT_TRUE(canvas_->Draw(again, true));
  ExpectSamePicture(again, "forced");

  // Each kind of change is a new frame: a sprite, a text, a clip, the clear colour.
  struct Change {
    const char* what;
    std::function<void(DrawList&)> apply;
  };
  const Change changes[] = {
      {"a sprite moves", [](DrawList& l) { l.add(RectCmd{{100, 100, 10, 10}, {1, 0, 0, 1}}, Sort{l.layer("UI"), 99}); }},
      {"a text changes", [](DrawList& l) { l.add(gfxtest::label("1 251", {300, 440}, 18), Sort{l.layer("UI"), 99}); }},
      {"a clip changes",
       [](DrawList& l) {
         l.pushClip({0, 0, 90, 90});
         l.add(RectCmd{{80, 80, 40, 40}, {0, 1, 0, 1}}, Sort{l.layer("UI"), 99});
         l.popClip();
       }},
  };
  for (const Change& c : changes) {
    DrawList changed;
    gfxtest::buildScene(changed, textures_);
    c.apply(changed);
    EXPECT_TRUE(canvas_->Draw(changed)) << c.what;
    ExpectSamePicture(changed, c.what);
    // SDL's software renderer draws what changed over the kept back, cut where it clips: once more
    // as it stands, so that the change joins the back.
    if (GetParam() != SdlBackEnd::OpenGl && canvas_->renderer().stats().keptBack)
      EXPECT_TRUE(canvas_->Draw(changed)) << c.what << ", drawn once more as it stands";
    EXPECT_FALSE(canvas_->Draw(changed)) << c.what << ", then the same again";
  }
  SetClear({0.5f, 0.2f, 0.2f, 1});
  EXPECT_TRUE(canvas_->Draw(again)) << "the clear colour changes";
  ExpectSamePicture(again, "clear colour");
}

TEST_P(TextureRendererTest, TheKeptBackOfTheFrameFollowsEveryChange) {
  if (!canvas_->renderer().stats().keptBack) GTEST_SKIP() << "this renderer has no render targets";
  // Frame by frame: what changes, and whether the back of the frame can be shown as kept.
  struct Step {
    const char* what;
    float offset;
    Color backTint;
    bool kept;
  };
  const Step steps[] = {
      {"first frame", 0, {1, 1, 1, 1}, false},
      {"the front sprite moves", 10, {1, 1, 1, 1}, true},
      {"it moves again", 20, {1, 1, 1, 1}, true},
      // Only the changed sprite and what overlaps it are drawn again: the back keeps the rest.
      {"a sprite far behind turns red", 20, {1, 0.2f, 0.2f, 1}, true},
      {"the front sprite moves back", 0, {1, 0.2f, 0.2f, 1}, true},
      {"the red sprite turns white again", 0, {1, 1, 1, 1}, true},
  };
  for (const Step& s : steps) {
    DrawList list;
    buildBusy(list, textures_, s.offset, s.backTint);
    ASSERT_TRUE(canvas_->Draw(list)) << s.what;
    ExpectSamePicture(list, s.what);
    ExpectSameAsDrawnAnew(list, s.what);
    const auto& st = canvas_->renderer().stats();
    if (s.kept) EXPECT_GE(st.keptCommands, 85u) << s.what;
    else EXPECT_EQ(st.keptCommands, 0u) << s.what;
    EXPECT_EQ(st.keptCommands + st.drawnCommands, list.size()) << s.what;
  }
}

TEST_P(TextureRendererTest, AWalkerAmongStandingUnitsKeepsItsPlaceInTheOrder) {
  if (!canvas_->renderer().stats().keptBack) GTEST_SKIP() << "this renderer has no render targets";
  // Frame by frame, the walker and the street: every frame as drawn anew, while the back keeps at
  // least KEPT commands (of 16 with 12 houses) from being drawn again.
  struct Step {
    const char* what;
    Vec2 walker;
    int houses;
    const char* label;
    Vec2 pan;
    std::size_t kept;
  };
  const Step steps[] = {
      {"first frame", {30, 110}, 12, "Coins 120", {0, 0}, 0},
      {"the walker steps behind the fourth house", {60, 110}, 12, "Coins 120", {0, 0}, 9},
      {"it steps on, in front of the third", {90, 112}, 12, "Coins 120", {0, 0}, 9},
      {"it stops while the label changes: it joins the back", {90, 112}, 12, "Coins 121", {0, 0}, 15},
      {"it walks off across the second row", {140, 170}, 12, "Coins 121", {0, 0}, 9},
      {"it stops while a house is pulled down", {140, 170}, 11, "Coins 121", {0, 0}, 15},
      {"a house is built where it stood", {140, 170}, 12, "Coins 121", {0, 0}, 12},
      {"it stands while the label changes", {140, 170}, 12, "Coins 122", {0, 0}, 15},
      {"the street pans while the walker walks", {150, 170}, 12, "Coins 122", {6, -4}, 9},
      {"and on", {160, 172}, 12, "Coins 122", {12, -8}, 9},
      {"the pan stops, the walker walks on", {170, 174}, 12, "Coins 122", {12, -8}, 9},
  };
  for (const Step& s : steps) {
    DrawList list;
    buildStreet(list, textures_, s.walker, s.houses, s.label, s.pan);
    ASSERT_TRUE(canvas_->Draw(list)) << s.what;
    ExpectSameAsDrawnAnew(list, s.what);
    ExpectSamePicture(list, s.what);
    const auto& st = canvas_->renderer().stats();
    EXPECT_GE(st.keptCommands, s.kept) << s.what;
    if (s.kept == 0) {
      EXPECT_EQ(st.keptCommands, 0u) << s.what;
    }
    EXPECT_EQ(st.keptCommands + st.drawnCommands, list.size()) << s.what;
  }
}

TEST_P(TextureRendererTest, AMovingBackIsShownMovedAndDrawnExactlyOnceItStops) {
  if (!canvas_->renderer().stats().keptBack) GTEST_SKIP() << "this renderer has no render targets";
  // While the world pans, the kept back is shown at the nearest whole pixel: within half a pixel.
  CompareOptions moving;
  moving.channelTolerance = 255;
  moving.blockSize = 16;
  moving.blockTolerance = 40;
  struct Step {
    const char* what;
    Vec2 pan;
    bool draws;
    std::size_t kept;  // at least
    bool exact;
  };
  const Step steps[] = {
      {"at rest", {0, 0}, true, 0, true},
      {"the same again", {0, 0}, false, 0, true},
      {"the pan starts", {3.3f, -2.6f}, true, 91, true},
      {"it goes on", {7.9f, -5.2f}, true, 91, false},
      {"and on", {12.5f, -7.4f}, true, 91, false},
      {"it stops: drawn exactly", {12.5f, -7.4f}, true, 91, true},
      {"the same again", {12.5f, -7.4f}, false, 0, true},
      {"a long way at once", {-230, 40}, true, 0, true},
  };
  for (const Step& s : steps) {
    DrawList list;
    buildBusy(list, textures_, 0, {1, 1, 1, 1}, s.pan);
    ASSERT_EQ(canvas_->Draw(list), s.draws) << s.what;
    if (!s.draws) continue;
    EXPECT_GE(canvas_->renderer().stats().keptCommands, s.kept) << s.what;
    if (s.exact) {
      ExpectSamePicture(list, s.what);
    } else {
      software_.render(list);
      const CompareResult r = compareImages(canvas_->Read(), software_.image(), moving);
      EXPECT_TRUE(r.match) << s.what << ": " << r.summary();
    }
  }
}

// Over the island's scaled ground, a window (a scaled 9-slice, a button, an outlined caption and a
// scaled icon) stands long enough to be kept in the back; then its parts go one after another. Each
// frame must be the one drawn anew, pixel for pixel: a part drawn again within a cut of a scaled
// picture (the ground, the panel) that starts its texels elsewhere leaves a seam, a thin line of
// what was there before.
TEST_P(TextureRendererTest, WhatLeavesTheKeptBackLeavesNoSeamOrStalePixel) {
  if (!canvas_->renderer().stats().keptBack) GTEST_SKIP() << "this renderer has no render targets";
  struct Step {
    const char* what;
    bool panel, button, caption, icon;
  };
  const Step steps[] = {
      {"the window opens", true, true, true, true},
      {"it stands: kept", true, true, true, true},
      {"its button goes", true, false, true, true},
      {"its caption goes", true, false, false, true},
      {"its icon goes", true, false, false, false},
      {"the window closes", false, false, false, false},
  };
  const SpriteRef frame = textures_.sprite("TestAtlas", "frame");
  const SpriteRef bar = textures_.sprite("TestAtlas", "bar");
  const SpriteRef disc = textures_.sprite("TestAtlas", "disc");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    DrawList list;
    SpriteCmd ground;
    ground.sprite = bar;
    ground.dst = {-37.3f, -21.7f, 431.9f, 517.1f};
    list.add(ground, Sort{list.layer("Background")});
    for (int i = 0; i < 70; ++i) {
      SpriteCmd unit;
      unit.sprite = disc;
      unit.dst = {float((i * 37) % 330) + 0.4f, float((i * 53) % 440) + 0.3f, 29.5f, 29.5f};
      list.add(unit, Sort{-1, i});
    }
    const int ui = list.layer("UI");
    if (s.panel) {
      SpriteCmd panel;
      panel.sprite = frame;
      panel.sliced = true;
      panel.dst = {41.3f, 97.6f, 263.7f, 201.2f};
      list.add(panel, Sort{ui, 0});
    }
    if (s.button) list.add(RectCmd{{91.4f, 231.2f, 151.3f, 41.7f}, {0.2f, 0.7f, 0.2f, 1}, 9}, Sort{ui, 1});
    if (s.caption) {
      TextCmd caption = gfxtest::label("Collections_", {63.5f, 112.2f}, 22, {0.3f, 0.15f, 0, 1});
      caption.effect = {EffectStyle::Outline8, {1, 0.9f, 0.6f, 1}, {1, 1}};
      list.add(caption, Sort{ui, 2});
    }
    if (s.icon) {
      SpriteCmd icon;
      icon.sprite = disc;
      icon.dst = {201.6f, 151.7f, 45.3f, 45.3f};
      list.add(icon, Sort{ui, 2});
    }
    // A walker in the meadow below moves every frame, so that every frame is drawn.
    SpriteCmd walker;
    walker.sprite = disc;
    walker.dst = {20.f + 30 * float(&s - steps), 400, 32, 32};
    list.add(walker, Sort{-1, 100});
    ASSERT_TRUE(canvas_->Draw(list));
    ExpectSamePicture(list, s.what);
    ExpectSameAsDrawnAnew(list, s.what, true);
  }
}

// A button that pulses over a window is drawn over the kept back while it moves; once it stands
// still, the screen shows the picture drawn anew. A back end that cuts a scaled picture where it
// clips it (SDL's own software renderer) draws the frame once more when the button has stopped,
// so that what was drawn over the back while it moved does not stay.
TEST_P(TextureRendererTest, WhatMovedOverTheKeptBackIsDrawnExactlyOnceItStands) {
  if (!canvas_->renderer().stats().keptBack) GTEST_SKIP() << "this renderer has no render targets";
  const SpriteRef frame = textures_.sprite("TestAtlas", "frame");
  const SpriteRef disc = textures_.sprite("TestAtlas", "disc");
  auto frameWith = [&](float pulse) {
    DrawList list;
    for (int i = 0; i < 70; ++i) {
      SpriteCmd unit;
      unit.sprite = disc;
      unit.dst = {float((i * 37) % 330) + 0.4f, float((i * 53) % 440) + 0.3f, 29.5f, 29.5f};
      list.add(unit, Sort{-1, i});
    }
    SpriteCmd panel;
    panel.sprite = frame;
    panel.sliced = true;
    panel.dst = {41.3f, 97.6f, 263.7f, 201.2f};
    list.add(panel, Sort{list.layer("UI"), 0});
    SpriteCmd button;
    button.sprite = frame;
    button.sliced = true;
    button.dst = {91.4f - pulse, 231.2f - pulse, 151.3f + 2 * pulse, 41.7f + 2 * pulse};
    list.add(button, Sort{list.layer("UI"), 1});
    // Its icon stands still in front of it.
    SpriteCmd icon;
    icon.sprite = disc;
    icon.dst = {141.6f, 236.7f, 33.3f, 33.3f};
    list.add(icon, Sort{list.layer("UI"), 2});
    return list;
  };
  const float pulses[] = {0, 0, 1.3f, 2.7f, 3.9f, 3.9f, 3.9f};
  for (std::size_t i = 0; i < std::size(pulses); ++i) {
    SCOPED_TRACE(i);
    const DrawList list = frameWith(pulses[i]);
    const bool drawn = canvas_->Draw(list);
    if (i == 1) EXPECT_FALSE(drawn) << "nothing moved before";
    if (i == 6) EXPECT_FALSE(drawn) << "it stood still for a frame already";
    // While it moves a cut may show along its box; not once it stands.
    ExpectSameAsDrawnAnew(list, "pulse " + std::to_string(i), i < 2 || i > 4);
  }
}

// A 9-slice that stands between pixels, at several sizes: its patches meet, so no column or row of
// what lies behind it shows between them (SDL's software renderer truncates each patch's corners).
TEST_P(TextureRendererTest, TheSlicesOfAPanelBetweenPixelsMeet) {
  const SpriteRef frame = textures_.sprite("TestAtlas", "frame");
  for (const Rect at : {Rect{20.6f, 30.3f, 150.3f, 60.6f}, Rect{33.4f, 120.7f, 97.5f, 41.2f}, Rect{51.5f, 211.5f, 203.3f, 133.1f}}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y << " " << at.width << "x" << at.height);
    DrawList list;
    list.add(RectCmd{{0, 0, 360, 480}, {1, 0, 0, 1}}, Sort{list.layer("Background")});
    SpriteCmd panel;
    panel.sprite = frame;
    panel.sliced = true;
    panel.dst = at;
    list.add(panel, Sort{list.layer("UI")});
    ASSERT_TRUE(canvas_->Draw(list, true));
    const Image shown = canvas_->Read();
    int gaps = 0;
    for (int y = int(std::ceil(at.y)) + 1; y < int(at.y + at.height) - 1; ++y)
      for (int x = int(std::ceil(at.x)) + 1; x < int(at.x + at.width) - 1; ++x) {
        const Rgba8 p = shown.straightAt(x, y);
        gaps += p.r > 200 && p.g < 40 && p.b < 40;
      }
    EXPECT_EQ(gaps, 0) << "pixels of the red behind it show between its patches";
  }
}

TEST_P(TextureRendererTest, APictureMadeAnewUnderAnOldNameShowsTheNewPixels) {
  Image red(16, 16, {255, 0, 0, 255}), blue(16, 16, {0, 0, 255, 255});
  auto frameWith = [&](TextureId id) {
    DrawList list;
    list.add(RectCmd{{0, 0, 360, 480}, {0, 0, 0, 1}}, Sort{});
    SpriteCmd s;
    s.sprite.texture = id;
    s.sprite.src = {0, 0, 16, 16};
    s.dst = {100, 100, 64, 64};
    list.add(s, Sort{});
    return list;
  };
  const TextureId first = textures_.add("Ground", red);
  DrawList a = frameWith(first);
  ASSERT_TRUE(canvas_->Draw(a));
  EXPECT_EQ(canvas_->Read().straightAt(132, 132), (Rgba8{255, 0, 0, 255}));
  // The island's ground is made again: a new picture under the same name, the old one released.
  const TextureId second = textures_.add("Ground", blue);
  ASSERT_NE(second, first);
  DrawList b = frameWith(second);
  ASSERT_TRUE(canvas_->Draw(b));
  EXPECT_EQ(canvas_->Read().straightAt(132, 132), (Rgba8{0, 0, 255, 255}));
  ExpectSamePicture(b, "new ground");

  // Released with nothing in its place: the same list draws the sprite no more.
  textures_.release(second);
  EXPECT_TRUE(canvas_->Draw(b)) << "a frame after a release is drawn again";
  EXPECT_EQ(canvas_->Read().straightAt(132, 132), (Rgba8{0, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, TextureRendererTest, ::testing::Values(SdlBackEnd::Software, SdlBackEnd::SoftwareWindow, SdlBackEnd::OpenGl),
                         [](const auto& info) { return std::string(testsupport::BackEndName(info.param)); });

}  // namespace
