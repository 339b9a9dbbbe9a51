/*
 * Draws world sprites and texts by turning their transforms into screen-space commands. Components
 * list themselves in a shared registry when enabled and leave it when disabled; the first one also
 * installs a single frame drawer. On each frame that drawer passes the main camera to
 * DrawWorldRenderers, which filters by layer mask and adds the commands. Each sprite remembers
 * where it landed in the draw list, so drawnAt can report it for the current drawing.
 */
#include "ui/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/material_sprite_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/sorting_layers.h"
#include "engine/gfx/textures.h"
#include "engine/material.h"
#include "engine/physics/layers.h"
#include "engine/ui/frame.h"

namespace sky {
namespace {

// Below the particles (200), so an effect on a bubble draws over its picture when orders tie.
constexpr int kDrawOrder = 100;
constexpr int kDefaultFontSize = 13;

// The pointers are not owned. OnEnable adds them and OnDisable erases them, so a listed component
// must not be destroyed without being disabled first.
struct Registry {
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextMesh*> texts;
  bool resetRegistered = false;
  bool drawing = false;
};

Registry& registry() {
  static Registry r;
  if (!r.resetRegistered) {
    // Set before registering, so the reset is registered once even though its callback calls
    // registry() again.
    r.resetRegistered = true;
    eng::Engine::RegisterStaticReset([] {
      registry().sprites.clear();
      registry().texts.clear();
      registry().drawing = false;  // the frame drops its drawers with the engine
    });
  }
  return r;
}

// Installs one drawer however many components are enabled. The static reset clears the flag, so
// the next enabled component installs it anew.
void ensureDrawer() {
  auto& r = registry();
  if (r.drawing) return;
  r.drawing = true;
  eng::ui::Frame::AddDrawer(kDrawOrder, [](eng::gfx::DrawList& list, int, int) {
    if (registry().sprites.empty() && registry().texts.empty()) return;
    if (const eng::Camera* cam = eng::Camera::main()) DrawWorldRenderers(list, *cam);
  });
}

bool seenBy(const eng::Component& c, const eng::Camera& camera) {
  return c.isActiveAndEnabled() && eng::LayerMask::Contains(camera.cullingMask, c.gameObject()->layer());
}

// A local point of GO in world space (the engine's transforms rotate about z only).
eng::Vec3 toWorld(const eng::GameObject& go, eng::Vec3 local) {
  // Scales first, then rotates, then moves. With scale 2 and a quarter turn, local (1, 0) ends up
  // at an offset of (0, 2) from the object's position.
  const eng::Vec3 s = go.lossyScale();
  const float r = go.worldRotationZ() * 3.14159265358979f / 180.0f;
  const float c = std::cos(r), sn = std::sin(r);
  const eng::Vec3 v{local.x * s.x, local.y * s.y, local.z * s.z};
  return go.position() + eng::Vec3{v.x * c - v.y * sn, v.x * sn + v.y * c, v.z};
}

// How wide the turns of GO and its parents about their vertical axes leave a sprite: 1 unturned,
// negative when it shows its back.
float yTurn(const eng::GameObject& go) {
  float degrees = 0;  // turns about one axis add up
  for (const eng::GameObject* g = &go; g; g = g->parent()) degrees += g->localEulerAngles().y;
  // Turns of 20 on the object and 40 on its parent add up to 60 and give 0.5; a total of 180 gives
  // -1. Zero skips the cosine.
  return degrees == 0 ? 1.0f : std::cos(degrees * 3.14159265358979f / 180.0f);
}

eng::gfx::SpriteRef resolve(const std::string& name) {
  auto& tex = eng::ui::Frame::textures();
  const SpriteAsset a = SpriteAsset::Parse(name);
  return a.atlas.empty() ? tex.pictureSprite(a.name) : tex.sprite(a.atlas, a.name);
}

void drawSprite(eng::gfx::DrawList& list, const eng::Camera& camera, const SpriteRenderer& r, float upp) {
  const eng::GameObject& go = *r.gameObject();
  // The bounds need not be centred on the object's origin, so their middle is transformed and not
  // the object's position.
  const eng::Vec3 centre = toWorld(go, {r.bounds.x + r.bounds.width / 2, r.bounds.y + r.bounds.height / 2, 0});
  const eng::Vec3 s = camera.WorldToScreenPoint(centre);
  if (s.z < 0) return;  // behind the camera
  const eng::Vec3 scale = go.lossyScale();
  // A turn about the vertical axis shows as the sprite narrowing, and mirrored past a quarter turn.
  const float turn = yTurn(go);
  // World size divided by world units per pixel gives pixels: width 1 at scale 2 and 0.01 units
  // per pixel is 200, or 100 with a turn factor of 0.5.
  const float w = std::abs(r.bounds.width * scale.x * turn) / upp;
  const float h = std::abs(r.bounds.height * scale.y) / upp;
  // Written as a negated test so that a NaN size is rejected along with zero.
  if (!(w > 0) || !(h > 0)) return;
  eng::gfx::SpriteCmd cmd;
  // The name's look-up (its atlas split off, a hashed find) cost more than the rest of the draw.
  auto& textures = eng::ui::Frame::textures();
  SpriteRenderer::Resolved& known = r.resolved;
  // Looked up again when either the name or the textures' version changes; a reference kept across
  // a texture change could be out of date.
  if (known.texturesVersion != textures.version() || known.name != r.sprite) {
    known.ref = resolve(r.sprite);
    known.name = r.sprite;
    known.texturesVersion = textures.version();
  }
  cmd.sprite = known.ref;
  cmd.dst = {s.x - w / 2, s.y - h / 2, w, h};
  cmd.rotation = go.worldRotationZ();
  cmd.color = r.color;
  // A negative scale and a turn past the quarter cancel out, so only one of them flips the
  // picture.
  cmd.flipX = (scale.x < 0) != (turn < 0);  // a mirrored unit shows its bubble mirrored
  cmd.flipY = scale.y < 0;
  const eng::gfx::Sort sort{list.layer(r.sortingLayerName), r.order, 0};
  if (const eng::Material* m = r.material.empty() ? nullptr : eng::Material::Find(r.material))
    eng::AddMaterialSprite(list, eng::ui::Frame::textures(), cmd, *m, sort);
  else
    list.add(cmd, sort);
}

// Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, so 7 % 3 = 1 gives x
// 0.5 and 7 / 3 = 2 gives y 1.
eng::Vec2 anchorPivot(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void drawText(eng::gfx::DrawList& list, const eng::Camera& camera, const TextMesh& t, float upp) {
  if (t.text.empty()) return;
  const eng::GameObject& go = *t.gameObject();
  const eng::Vec3 s = camera.WorldToScreenPoint(go.position());
  if (s.z < 0) return;
  // An em of 0.56 world units at 0.01 units per pixel is 56 pixels.
  const float px = TextMeshEmHeight(t) * std::abs(go.lossyScale().y) / upp;
  const int size = static_cast<int>(std::lround(px));
  if (size < 1) return;  // too small to read; nothing to lay out
  eng::gfx::TextCmd cmd;
  cmd.text = t.text;
  auto& fonts = eng::ui::Frame::fonts();
  if (!t.font.empty() && fonts.hasFamily(t.font)) cmd.style.font = t.font;
  cmd.style.size = size;
  cmd.style.bold = (t.fontStyle & 1) != 0;
  cmd.style.align = t.alignment == 1 ? eng::gfx::HAlign::Center
                    : t.alignment == 2 ? eng::gfx::HAlign::Right
                                       : eng::gfx::HAlign::Left;
  // Only the extra beyond normal spacing is passed on: line spacing 1.2 at size 50 adds 10 pixels,
  // and 1 adds none.
  cmd.style.spacingY = (t.lineSpacing - 1) * static_cast<float>(size);
  cmd.style.markup = t.richText;
  cmd.position = {s.x, s.y};
  cmd.pivot = anchorPivot(t.anchor);
  cmd.tint = t.color;
  list.add(std::move(cmd), eng::gfx::Sort{list.layer(t.sortingLayerName), t.sortingOrder, 0});
}

}  // namespace

eng::Material* SpriteRenderer::sharedMaterial() const { return eng::Material::Shared(material); }

bool SpriteRenderer::worldBounds(eng::Rect& out) const {
  if (!hasSprite() || !gameObject()) return false;
  const eng::GameObject& go = *gameObject();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // All four corners are transformed, because under rotation or negative scale any of them can be
  // the extreme one.
  for (const eng::Vec3 corner : {eng::Vec3{bounds.x, bounds.y, 0}, eng::Vec3{right(), bounds.y, 0},
                                 eng::Vec3{bounds.x, top(), 0}, eng::Vec3{right(), top(), 0}}) {
    const eng::Vec3 w = toWorld(go, corner);
    x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

std::uint32_t SpriteRenderer::drawnAt() const {
  // An index from an earlier drawing counts as 0, the same as never drawn.
  return drawnIndex && drawnGeneration == eng::ui::Frame::drawList().generation() ? drawnIndex : 0;
}

int SpriteRenderer::sortingLayerRank() const { return eng::gfx::SortingLayers::standard()->rank(sortingLayerName); }

void SpriteRenderer::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("bounds", bounds);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", order);
  v.Field("color", color);
  v.Field("material", material);
}

void SpriteRenderer::OnEnable() {
  registry().sprites.push_back(this);
  ensureDrawer();
}

void SpriteRenderer::OnDisable() { std::erase(registry().sprites, this); }

void TextMesh::VisitFields(eng::FieldVisitor& v) {
  v.Field("text", text);
  v.Field("characterSize", characterSize);
  v.Field("fontSize", fontSize);
  v.Field("font", font);
  v.Field("color", color);
  v.Field("anchor", anchor);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
}

void TextMesh::OnEnable() {
  registry().texts.push_back(this);
  ensureDrawer();
}

void TextMesh::OnDisable() { std::erase(registry().texts, this); }

float TextMeshEmHeight(const TextMesh& mesh) {
  // One em is a tenth of the font size at character size 1, so 140 at 0.04 is 0.56 world units.
  const int size = mesh.fontSize > 0 ? mesh.fontSize : kDefaultFontSize;
  return mesh.characterSize * static_cast<float>(size) * 0.1f;
}

void DrawWorldRenderers(eng::gfx::DrawList& list, const eng::Camera& camera) {
  const float upp = camera.unitsPerPixel();
  // Sizes are divided by this value, so zero, negative and NaN are refused here.
  if (!(upp > 0)) return;
  for (const SpriteRenderer* r : registry().sprites)
    if (r->hasSprite() && seenBy(*r, camera)) {
      // Marks the commands that follow with the object's serial; the owner is set back to 0 at the
      // end so that later commands are not credited to the last object.
      list.setOwner(r->gameObject()->serial());
      const std::size_t before = list.size();
      drawSprite(list, camera, *r, upp);
      // A sprite can be skipped inside drawSprite, so its place is recorded only if the list grew.
      // The new size is the 1-based index of its last command.
      if (list.size() > before) {
        r->drawnIndex = static_cast<std::uint32_t>(list.size());
        r->drawnGeneration = list.generation();
      }
    }
  for (const TextMesh* t : registry().texts)
    if (seenBy(*t, camera)) {
      list.setOwner(t->gameObject()->serial());
      drawText(list, camera, *t, upp);
    }
  list.setOwner(0);
}

}  // namespace sky
