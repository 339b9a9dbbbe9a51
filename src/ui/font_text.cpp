/*
 * Holds the shared text style and outlines a world text with eight shifted copies drawn one
 * sorting order below it. Start creates the copies as children and calls UpdateFont, which brings
 * them in line with the text. The copies hold their own settings, so a later change to the text
 * needs another UpdateFont.
 */
#include "ui/font_text.h"

#include "engine/camera.h"
#include "engine/device.h"
#include "ui/sprite_renderer.h"

namespace sky {

FontText& FontText::instance() {
  static FontText t;
  return t;
}

void FontOutline::VisitFields(eng::FieldVisitor& v) {
  v.Field("pixelSize", pixelSize);
  v.Field("outlineColor", outlineColor);
  v.Field("resolutionDependant", resolutionDependant);
  v.Field("doubleResolution", doubleResolution);
}

eng::Vec2 FontOutline::Direction(int i) {
  static constexpr eng::Vec2 kDirs[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  // C++ keeps the sign in a remainder, hence the second step: -1 becomes 7, and 9 becomes 1.
  return kDirs[((i % 8) + 8) % 8];
}

float FontOutline::OffsetPixels(int w, int h) const {
  // One side over the limit is enough, and the limit itself does not count: with 1024, a width of
  // 1024 keeps pixelSize and 1025 doubles it.
  const bool doubled = resolutionDependant && (w > doubleResolution || h > doubleResolution);
  return doubled ? pixelSize * 2 : pixelSize;
}

void FontOutline::Start() {
  textMesh = GetComponent<TextMesh>();
  auto* text = textMesh.get();
  if (!text) return;
  for (int i = 0; i < 8; ++i) {
    auto* child = eng::GameObject::Create("outline", gameObject());
    child->setLocalScale({1, 1, 1});
    auto* copy = child->AddComponent<TextMesh>();
    copy->material = text->material;
    copy->castShadows = copy->receiveShadows = false;
    copy->sortingLayerName = text->sortingLayerName;
    copy->sortingOrder = text->sortingOrder - 1;
  }
  UpdateFont();
}

void FontOutline::UpdateFont() {
  auto* text = textMesh.get();
  if (!text) return;
  auto* cam = eng::Camera::main();
  const eng::Vec3 screen = cam ? cam->WorldToScreenPoint(gameObject()->position()) : eng::Vec3{};
  eng::Color c = outlineColor;
  // Squaring makes the outline fade faster than the text: a text alpha of 0.5 gives 0.25. The
  // alpha of outlineColor itself is not used.
  c.a = text->color.a * text->color.a;
  const float offset = OffsetPixels(eng::Device::ScreenWidth(), eng::Device::ScreenHeight());
  // The index counts children, not copies, so one without a TextMesh still uses up a direction.
  // Any child that has a TextMesh is treated as a copy and overwritten.
  int i = 0;
  for (auto* child : gameObject()->children()) {
    auto* t = child->GetComponent<TextMesh>();
    if (!t) {
      ++i;
      continue;
    }
    t->color = c;
    t->text = text->text;
    t->alignment = text->alignment;
    t->anchor = text->anchor;
    t->characterSize = text->characterSize;
    t->font = text->font;
    t->fontSize = text->fontSize;
    t->fontStyle = text->fontStyle;
    t->richText = text->richText;
    t->tabSize = text->tabSize;
    t->lineSpacing = text->lineSpacing;
    t->offsetZ = text->offsetZ;
    const eng::Vec2 d = Direction(i);
    // Screen y grows downwards; the directions are given with y up.
    const eng::Vec3 p{screen.x + d.x * offset, screen.y - d.y * offset, screen.z};
    // Shifting in screen space and converting back keeps the outline's pixel width whatever the
    // camera distance at this call. Without a main camera the copies stay where they are.
    if (cam) child->setPosition(cam->ScreenToWorldPoint(p));
    t->sortingLayerName = text->sortingLayerName;
    t->sortingOrder = text->sortingOrder - 1;
    ++i;
  }
}

}  // namespace sky
