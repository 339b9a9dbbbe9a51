#pragma once
// A small screen used by the screenshot test and the renderer tests: labels, atlas sprites, a
// clipped panel and a placeholder.
#include "engine/gfx/draw_list.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/textures.h"

namespace gfxtest {

inline eng::gfx::TextCmd label(std::string text, eng::Vec2 pos, int size, eng::Color tint = eng::Color::white()) {
  eng::gfx::TextCmd t;
  t.text = std::move(text);
  t.style.size = size;
  t.style.overflow = eng::gfx::Overflow::ResizeFreely;
  t.position = pos;
  t.tint = tint;
  return t;
}

// 360 x 480.
inline void buildScene(eng::gfx::DrawList& list, eng::gfx::Textures& tex) {
  using namespace eng;
  using namespace eng::gfx;
  const int ui = list.layer("UI");

  // Backdrop and a header bar.
  list.add(RectCmd{{0, 0, 360, 480}, {0.18f, 0.32f, 0.42f, 1}}, Sort{list.layer("Background")});
  list.add(RectCmd{{8, 8, 344, 44}, {0.1f, 0.1f, 0.15f, 0.85f}, 10}, Sort{ui, 0});
  TextCmd title = label("[ffd040]Market[-] of the [c][80ff80]isle[-][/c]", {18, 16}, 22, {1, 1, 1, 1});
  title.effect = {EffectStyle::Outline8, {0, 0, 0, 1}, {1, 1}};
  list.add(title, Sort{ui, 1});
  TextCmd coins = label("1 250", {340, 30}, 18, {1, 0.9f, 0.6f, 1});
  coins.pivot = {1, 0.5f};
  coins.effect = {EffectStyle::Shadow, {0, 0, 0, 0.8f}, {2, 2}};
  list.add(coins, Sort{ui, 1});

  // World sprites: native size, scaled, rotated and tinted, flipped, filled.
  SpriteRef disc = tex.sprite("TestAtlas", "disc");
  SpriteRef bar = tex.sprite("TestAtlas", "bar");
  SpriteRef frame = tex.sprite("TestAtlas", "frame");
  SpriteCmd s;
  s.sprite = disc;
  s.dst = {16, 64, 32, 32};
  list.add(s, Sort{-1, 0});
  s.dst = {56, 64, 64, 64};
  list.add(s, Sort{-1, 1});
  s.sprite = frame;
  s.dst = {132, 72, 40, 40};
  s.rotation = 30;
  s.color = {0.5f, 0.8f, 1, 0.8f};
  list.add(s, Sort{-1, 2});
  SpriteCmd r;
  r.sprite = disc;
  r.dst = {184, 64, 56, 56};
  r.fill = FillMethod::Radial360;
  r.fillAmount = 0.7f;
  list.add(r, Sort{-1, 0});
  SpriteCmd h;
  h.sprite = bar;
  h.dst = {248, 70, 96, 16};
  h.fill = FillMethod::Horizontal;
  h.fillAmount = 0.6f;
  list.add(h, Sort{-1, 0});
  h.dst = {248, 96, 96, 16};
  h.fill = FillMethod::None;
  h.flipX = true;
  list.add(h, Sort{-1, 0});

  // A panel: a 9-slice frame with a clipped list inside.
  SpriteCmd panel;
  panel.sprite = frame;
  panel.sliced = true;
  panel.dst = {16, 144, 328, 176};
  list.add(panel, Sort{ui, 10});
  list.pushClip({28, 156, 304, 152});
  for (int i = 0; i < 5; ++i) {
    float y = 160 + i * 40.0f;
    list.add(RectCmd{{36, y, 288, 34}, {1, 1, 1, 0.55f}, 6}, Sort{ui, 11});
    SpriteCmd icon;
    icon.sprite = disc;
    icon.dst = {40, y + 1, 32, 32};
    list.add(icon, Sort{ui, 12});
    TextCmd row = label("Row " + std::to_string(i + 1) + " [7a2000]x" + std::to_string((i + 1) * 5) + "[-]",
                        {82, y + 7}, 16, {0.1f, 0.1f, 0.2f, 1});
    list.add(row, Sort{ui, 12});
  }
  list.popClip();

  // A wrapped, centred text box and a placeholder for art that is not there yet.
  TextCmd wrapped;
  wrapped.text = "Build a bakery to turn wheat into bread for the festival.";
  wrapped.style.size = 15;
  wrapped.style.box = {200, 80};
  wrapped.style.align = HAlign::Center;
  wrapped.style.valign = VAlign::Middle;
  wrapped.style.overflow = Overflow::ShrinkContent;
  wrapped.position = {16, 336};
  list.add(RectCmd{{16, 336, 200, 80}, {0, 0, 0, 0.35f}, 4}, Sort{ui, 20});
  list.add(wrapped, Sort{ui, 21});
  SpriteCmd ph;
  ph.sprite = tex.sprite("TestAtlas", "bakery_icon");
  ph.dst = {232, 336, 112, 80};
  list.add(ph, Sort{ui, 20});

  // A soft-edged clip over a row of discs.
  list.pushClip({16, 428, 328, 40}, {12, 0});
  for (int i = 0; i < 10; ++i) {
    SpriteCmd d;
    d.sprite = disc;
    d.dst = {8 + i * 36.0f, 432, 32, 32};
    list.add(d, Sort{ui, 30});
  }
  list.popClip();
}

}  // namespace gfxtest
