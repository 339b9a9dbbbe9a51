// Materials: shared by name, and a sprite drawn through one shows the part of the texture its offset
// and scale pick, repeated past the texture's edges, as pieces of the plain sprite.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/textures.h"
#include "engine/material.h"
#include "gfx_test_util.h"

using namespace eng;
using namespace eng::gfx;

namespace {

// Shared() makes the material on first use and returns the same pointer afterwards, while Find()
// just looks it up. The checks run in sequence: the offsets are set on the shared object, and the
// reset comes last because it empties the table.
TEST(Material, OneNameIsOneMaterialForEveryoneWhoUsesIt) {
  Material* a = Material::Shared("Water");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Material::Shared("Water"), a);
  EXPECT_EQ(Material::Find("Water"), a);
  EXPECT_EQ(Material::Shared(""), nullptr) << "no name, no material";
  EXPECT_EQ(Material::Find("Lava"), nullptr) << "finding makes none";
  a->SetTextureOffset("_Flow", {0, 0.25f});
  a->SetTextureOffset(Material::kMainTexture, {0.5f, 0});
  EXPECT_EQ(a->GetTextureOffset("_Flow"), (Vec2{0, 0.25f}));
  EXPECT_EQ(a->mainTextureOffset, (Vec2{0.5f, 0})) << "the main texture's name sets the main offset";
  EXPECT_EQ(a->GetTextureOffset("_Other"), (Vec2{0, 0}));
  Engine::Reset();
  EXPECT_EQ(Material::Find("Water"), nullptr) << "a new start forgets them";
}

struct Piece {
  IRect src;
  Rect dst;
};

// The atlas is 64 x 32 pixels; the sprite is drawn into 100 x 50 at (10, 20).
TEST(Material, ASpriteShowsThePiecesOfTheTextureItsOffsetAndScalePick) {
  // The folder is emptied first, so files from an earlier run cannot affect the atlas.
  const auto dir = gfxtest::scratchDir("material_pieces");
  Textures tex;
  gfxtest::installAtlas(tex, dir);
  struct Case {
    const char* what;
    Vec2 offset, scale;
    std::vector<Piece> pieces;
  };
  // An offset of 0.25 starts 16 pixels into the 64. The remaining 48 take 48 / 64 of the width,
  // 75, and the wrapped 16 fill the last 25 from x 85. Vertically v = 0.5 sits at the bottom edge,
  // so rows 0 to 16 land in the lower half, at y 45.
  const Case cases[] = {
      {"the whole texture", {0, 0}, {1, 1}, {{{0, 0, 64, 32}, {10, 20, 100, 50}}}},
      {"scrolled a quarter to the right", {0.25f, 0}, {1, 1},
       {{{16, 0, 48, 32}, {10, 20, 75, 50}}, {{0, 0, 16, 32}, {85, 20, 25, 50}}}},
      {"scrolled half up: v runs up, rows run down", {0, 0.5f}, {1, 1},
       {{{0, 0, 64, 16}, {10, 45, 100, 25}}, {{0, 16, 64, 16}, {10, 20, 100, 25}}}},
      {"twice across", {0, 0}, {2, 1}, {{{0, 0, 64, 32}, {10, 20, 50, 50}}, {{0, 0, 64, 32}, {60, 20, 50, 50}}}},
      {"a rectangle of it, as a sprite of an atlas", {0.5f, 0.25f}, {0.5f, 0.25f}, {{{32, 16, 32, 8}, {10, 20, 100, 50}}}},
      {"a whole step on is the same", {-1, 2}, {1, 1}, {{{0, 0, 64, 32}, {10, 20, 100, 50}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Material m;
    // Names a 32x32 sprite, yet the pieces are cut from the whole 64x32 picture it lies in.
    m.mainTexture = "TestAtlas/disc";
    m.mainTextureOffset = c.offset;
    m.mainTextureScale = c.scale;
    m.color = {1, 0.5f, 1, 0.5f};
    DrawList list;
    SpriteCmd cmd;
    cmd.dst = {10, 20, 100, 50};
    cmd.color = {0.5f, 1, 1, 1};
    AddMaterialSprite(list, tex, cmd, m, Sort{});
    ASSERT_EQ(list.size(), c.pieces.size());
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      const SpriteCmd& got = list.sprite(list.commands()[i]);
      EXPECT_EQ(got.sprite.src, c.pieces[i].src) << "piece " << i;
      EXPECT_EQ(got.dst, c.pieces[i].dst) << "piece " << i;
      // The tint is a product per channel: 0.5 * 1, 1 * 0.5, 1 * 1 and 1 * 0.5.
      EXPECT_EQ(got.color, (Color{0.5f, 0.5f, 1, 0.5f})) << "tinted";
    }
  }
}

// When cutting is not possible the command goes through once with its own sprite, and the
// material's colour still applies. A zero scale picks no width at all, and a thousand repeats
// would mean about a thousand commands for one sprite.
TEST(Material, WhatCannotBeCutIsDrawnPlainlyAndTinted) {
  Textures tex;
  struct Case {
    const char* what;
    Vec2 scale;
    bool placeholder;
  };
  const Case cases[] = {{"a placeholder", {1, 1}, true}, {"a scale of zero", {0, 1}, false}, {"a thousand repeats", {1000, 1}, false}};
  const auto dir = gfxtest::scratchDir("material_plain");
  gfxtest::installAtlas(tex, dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Material m;
    // With a scale of 1 this offset would split a real texture in two, so a single command shows
    // that no cutting took place for the placeholder.
    m.mainTextureOffset = {0.3f, 0};
    m.mainTextureScale = c.scale;
    m.color = {1, 1, 1, 0.25f};
    SpriteCmd cmd;
    cmd.sprite = c.placeholder ? tex.placeholder("Missing") : tex.sprite("TestAtlas", "bar");
    cmd.dst = {0, 0, 40, 40};
    DrawList list;
    AddMaterialSprite(list, tex, cmd, m, Sort{});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.sprite(list.commands()[0]).sprite, cmd.sprite);
    EXPECT_FLOAT_EQ(list.sprite(list.commands()[0]).color.a, 0.25f);
  }
}

}  // namespace
