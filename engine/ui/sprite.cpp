/*
 * Turns picture widgets into sprite commands for the draw list. A sprite looks its picture up by
 * name when it is measured or drawn and caches the answer; changing a name or reading fields marks
 * that cache stale. A texture widget instead holds a texture id, retained on load and given back
 * on release. Both remember the generation of the frame's textures, so that an id from an earlier
 * one is not used, and both place their picture through one shared helper.
 */
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/ui/frame.h"

namespace eng::ui {
namespace {

// Pivot offsets count y upwards while the screen counts it downwards, hence 1 - po.y. A 100 by 40
// widget with a centred pivot drawn at (200, 100) gets the rectangle (150, 80, 100, 40).
void fillCommand(gfx::SpriteCmd& c, const Widget& w, const DrawArgs& a, Flip flip) {
  float W = w.width() * std::fabs(a.scale.x), H = w.height() * std::fabs(a.scale.y);
  Vec2 po = w.pivotOffset();
  c.dst = {a.screenPos.x - po.x * W, a.screenPos.y - (1 - po.y) * H, W, H};
  c.rotation = a.rotation;
  c.pivot = {po.x, 1 - po.y};
  Color col = w.color();
  // The colour's own alpha is replaced, not multiplied, so the caller's alpha has to include it
  // already.
  col.a = a.alpha;
  c.color = col;
  bool fx = flip == Flip::Horizontally || flip == Flip::Both;
  bool fy = flip == Flip::Vertically || flip == Flip::Both;
  // The size above uses the absolute scale, so a negative scale becomes a mirror here. It cancels
  // a flip on the same axis: Horizontally with a scale.x of -1 draws unflipped.
  c.flipX = fx != (a.scale.x < 0);
  c.flipY = fy != (a.scale.y < 0);
}

}  // namespace

// ---- Sprite --------------------------------------------------------------------------------

void Sprite::setAtlas(std::string atlas) {
  if (atlas == atlas_) return;
  atlas_ = std::move(atlas);
  ref_.resolved = false;
}

void Sprite::setSpriteName(std::string name) {
  if (name == sprite_) return;
  sprite_ = std::move(name);
  ref_.resolved = false;
}

void Sprite::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

const Sprite::Ref& Sprite::ref() const {
  std::uint64_t gen = Frame::generation();
  // A found texture stays cached for the whole generation, while a placeholder costs a check on
  // every call until the real picture turns up.
  if (ref_.resolved && ref_.generation == gen) {
    // A placeholder gives way once its atlas or picture arrives (made or loaded after the sprite).
    const bool arrived = atlas_.empty() ? Frame::textures().hasPicture(sprite_) : Frame::textures().hasSprite(atlas_, sprite_);
    if (ref_.texture || !ref_.placeholder || !arrived) return ref_;
  }
  ref_ = Ref{};
  ref_.resolved = true;
  ref_.generation = gen;
  if (sprite_.empty()) return ref_;
  gfx::SpriteRef r = Frame::textures().sprite(atlas_, sprite_);
  ref_.texture = r.texture;
  ref_.x = r.src.x;
  ref_.y = r.src.y;
  ref_.w = r.src.w;
  ref_.h = r.src.h;
  ref_.border[0] = r.border.left;
  ref_.border[1] = r.border.top;
  ref_.border[2] = r.border.right;
  ref_.border[3] = r.border.bottom;
  ref_.placeholder = r.placeholder;
  return ref_;
}

bool Sprite::isValid() const { return ref().texture != 0; }

Vec2 Sprite::nativeSize() const {
  const Ref& r = ref();
  return r.texture ? Vec2{static_cast<float>(r.w), static_cast<float>(r.h)} : Vec2{0, 0};
}

void Sprite::MakePixelPerfect() {
  Vec2 n = nativeSize();
  if (n.x > 0 && n.y > 0) SetDimensions(n.x, n.y);
}

void Sprite::FitInBox(Vec2 box) {
  Vec2 n = nativeSize();
  if (n.x <= 0 || n.y <= 0) {
    SetDimensions(box.x, box.y);
    return;
  }
  // The tighter axis decides: a 200 by 100 sprite in a 100 by 100 box gets k = min(0.5, 1) and
  // becomes 100 by 50. Small sprites are enlarged the same way.
  float k = std::min(box.x / n.x, box.y / n.y);
  SetDimensions(n.x * k, n.y * k);
}

void Sprite::VisitFields(FieldVisitor& v) {
  Widget::VisitFields(v);
  v.Field("atlas", atlas_);
  v.Field("sprite", sprite_);
  v.Field("spriteType", type_);  // "type" names the component
  v.Field("fillDirection", fillDirection_);
  v.Field("fillAmount", fillAmount_);
  v.Field("invert", invert_);
  v.Field("flip", flip_);
  if (v.reading()) {
    fillAmount_ = std::clamp(fillAmount_, 0.0f, 1.0f);
    // Emit casts this value straight to gfx::FillMethod, so a number outside 1 to 5 must not stay.
    if (static_cast<int>(fillDirection_) < 1 || static_cast<int>(fillDirection_) > 5)
      fillDirection_ = FillDirection::Radial360;
    ref_.resolved = false;
  }
}

void Sprite::Emit(gfx::DrawList& list, const DrawArgs& a) const {
  const Ref& r = ref();
  if (!r.texture && !r.placeholder) return;
  if (type_ == SpriteType::Filled && fillAmount_ <= 0.0001f) return;
  gfx::SpriteCmd c;
  c.sprite.texture = r.texture;
  c.sprite.src = {r.x, r.y, r.w, r.h};
  c.sprite.border = {r.border[0], r.border[1], r.border[2], r.border[3]};
  c.sprite.placeholder = r.placeholder;
  fillCommand(c, *this, a, flip_);
  c.sliced = type_ == SpriteType::Sliced;
  if (type_ == SpriteType::Filled) {
    c.fill = static_cast<gfx::FillMethod>(fillDirection_);
    c.fillAmount = fillAmount_;
    c.fillInvert = invert_;
  }
  list.add(c, gfx::Sort{a.layer, 0, a.order});
}

// ---- Texture -------------------------------------------------------------------------------

Texture::~Texture() = default;

// Overwrites the id without giving the old one back, so callers run Release first.
void Texture::Take(std::uint32_t id) {
  texture_ = id;
  generation_ = Frame::generation();
  Frame::Retain(id);
}

bool Texture::Load(std::string resourcePath) {
  Release();
  // The path is kept even when loading fails: Emit then shows a placeholder for it, and the next
  // OnEnable tries again.
  path_ = std::move(resourcePath);
  if (path_.empty()) return false;
  std::uint32_t id = Frame::textures().picture(path_);
  if (!id) return false;
  Take(id);
  return true;
}

bool Texture::LoadFile(const std::filesystem::path& file) {
  Release();
  path_ = file.string();
  std::uint32_t id = Frame::textures().loadFile(file);
  if (!id) return false;
  Take(id);
  return true;
}

void Texture::SetImage(std::string name, gfx::Image image) {
  Release();
  path_ = name;
  Take(Frame::textures().add(std::move(name), std::move(image)));
}

void Texture::Release() {
  // An id of an earlier generation is just forgotten. Zeroing it makes a second call do nothing,
  // so OnDestroy can follow an explicit release.
  if (texture_ && generation_ == Frame::generation()) Frame::Release(texture_);
  texture_ = 0;
}

Vec2 Texture::nativeSize() const {
  if (!texture_ || generation_ != Frame::generation()) return {0, 0};
  int w = 0, h = 0;  // the size alone: the pixels wait for the first draw
  if (!Frame::textures().size(texture_, w, h)) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Texture::MakePixelPerfect() {
  Vec2 n = nativeSize();
  if (n.x > 0 && n.y > 0) SetDimensions(n.x, n.y);
}

void Texture::VisitFields(FieldVisitor& v) {
  Widget::VisitFields(v);
  v.Field("path", path_);
  v.Field("flip", flip_);
}

void Texture::OnEnable() {
  Widget::OnEnable();
  // Reading fields only sets the path; the picture is loaded here, unless one is already held.
  if (!texture_ && !path_.empty()) Load(path_);
}

void Texture::OnDestroy() { Release(); }

void Texture::Emit(gfx::DrawList& list, const DrawArgs& a) const {
  gfx::SpriteCmd c;
  const gfx::Image* img = texture_ && generation_ == Frame::generation() ? Frame::textures().image(texture_) : nullptr;
  if (img) {
    c.sprite.texture = texture_;
    c.sprite.src = {0, 0, img->width(), img->height()};
  } else if (!path_.empty()) {
    c.sprite = Frame::textures().placeholder(path_);
  } else {
    return;
  }
  fillCommand(c, *this, a, flip_);
  list.add(c, gfx::Sort{a.layer, 0, a.order});
}

}  // namespace eng::ui
