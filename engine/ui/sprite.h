#pragma once
// Picture widgets. A sprite shows a named sprite of an atlas, or with no atlas a whole picture (a
// placeholder named after the sprite when it is missing), simple, 9-sliced or filled (horizontal,
// vertical, radial). A texture widget shows one big picture loaded by resource path or file, and
// frees it when released.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/ui/widget.h"

namespace eng::gfx {
class Image;
}

namespace eng::ui {

enum class SpriteType : std::uint8_t { Simple, Sliced, Filled };
// Values as gfx::FillMethod without None.
enum class FillDirection : std::uint8_t { Horizontal = 1, Vertical, Radial90, Radial180, Radial360 };
enum class Flip : std::uint8_t { Nothing, Horizontally, Vertically, Both };

class Sprite : public Widget {
  SKY_COMPONENT(UISprite)
 public:
  const std::string& atlas() const { return atlas_; }
  void setAtlas(std::string atlas);
  const std::string& spriteName() const { return sprite_; }
  void setSpriteName(std::string name);

  SpriteType type() const { return type_; }
  void setType(SpriteType t) { type_ = t; }
  FillDirection fillDirection() const { return fillDirection_; }
  void setFillDirection(FillDirection d) { fillDirection_ = d; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);
  bool invert() const { return invert_; }
  void setInvert(bool on) { invert_ = on; }
  Flip flip() const { return flip_; }
  void setFlip(Flip f) { flip_ = f; }

  // Whether the atlas holds the sprite (else a placeholder draws).
  bool isValid() const;
  // The sprite's size in the atlas (0 for a placeholder).
  Vec2 nativeSize() const;
  // The widget takes the sprite's own size (placeholders keep theirs).
  void MakePixelPerfect() override;
  // The largest size with the sprite's proportions that fits the box (the box itself when the
  // sprite has no size of its own).
  void FitInBox(Vec2 box);

  void VisitFields(FieldVisitor& v) override;
  void Emit(gfx::DrawList& list, const DrawArgs& args) const override;

 private:
  struct Ref;
  const Ref& ref() const;

  std::string atlas_;
  std::string sprite_;
  SpriteType type_ = SpriteType::Simple;
  FillDirection fillDirection_ = FillDirection::Radial360;
  float fillAmount_ = 1;
  bool invert_ = false;
  Flip flip_ = Flip::Nothing;

  struct Ref {
    std::uint32_t texture = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int border[4] = {0, 0, 0, 0};
    std::uint32_t placeholder = 0;
    std::uint64_t generation = 0;  // of the frame's textures
    bool resolved = false;
  };
  mutable Ref ref_;
};

class Texture : public Widget {
  SKY_COMPONENT(UITexture)
 public:
  ~Texture() override;

  // A picture by resource path ("BigSprites/mlum"); the previous one is released.
  bool Load(std::string resourcePath);
  // A picture from a file (a download); the previous one is released.
  bool LoadFile(const std::filesystem::path& file);
  // A picture made in code (a decoded photo).
  void SetImage(std::string name, gfx::Image image);
  // Frees the picture (when no other texture widget shows it).
  void Release();

  const std::string& path() const { return path_; }
  std::uint32_t texture() const { return texture_; }
  bool loaded() const { return texture_ != 0; }
  Vec2 nativeSize() const;
  void MakePixelPerfect() override;
  Flip flip() const { return flip_; }
  void setFlip(Flip f) { flip_ = f; }

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDestroy() override;
  void Emit(gfx::DrawList& list, const DrawArgs& args) const override;

 private:
  void Take(std::uint32_t id);

  std::string path_;
  Flip flip_ = Flip::Nothing;
  std::uint32_t texture_ = 0;
  std::uint64_t generation_ = 0;
  bool triedPath_ = false;
};

}  // namespace eng::ui
