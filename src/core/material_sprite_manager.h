#pragma once
// Item pictures. The scene names its sprites in three lists; MaterialSpriteManager indexes them by
// name and finds the sprite of an item id through the item's "preview" name in the configuration.
// It also fits widget sprites into boxes. AtlasManager is a second index over whole atlases, for
// widgets that must know the atlas a sprite came from.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

// A sprite as the scene names it: "Atlas/name" is a sprite of an atlas (split at the last "/"),
// "name" alone a whole picture (a built-in one or one from a bundle).
struct SpriteAsset {
  std::string atlas;
  std::string name;

  static SpriteAsset Parse(std::string_view text);
  // Shows this sprite on the widget.
  void ApplyTo(eng::ui::Sprite& widget) const;
  // The name a world sprite renderer draws it by: "Atlas/name", or the picture's own name.
  std::string WorldName() const { return atlas.empty() ? name : atlas + "/" + name; }
  bool operator==(const SpriteAsset&) const = default;
};

class MaterialSpriteManager : public eng::Component {
  SKY_COMPONENT(MaterialSpriteManager)

 public:
  using SpriteTable = std::map<std::string, SpriteAsset, std::less<>>;

  // Assigned in the scene. Materials are names the renderer knows; the engine has no material
  // objects, so code only hands them on.
  std::string outlineMaterial;
  std::string shineResourceMaterial;
  std::string defaultSpriteMaterial;
  std::string clippingAreaSpriteMaterial;
  std::string mainFont;
  std::vector<std::string> shaderMaterial;
  // Entries as SpriteAsset::Parse reads them; "Atlas/*" stands for every sprite of the atlas.
  std::vector<std::string> materialsSprites;
  std::vector<std::string> shopSprites;
  std::vector<std::string> islandSprites;
  eng::Handle<eng::GameObject> MainFont;  // carries the font of a cost the player can pay
  eng::Handle<eng::GameObject> RedFont;   // and of one the player cannot pay
  std::string BrownFont;
  std::string GreyFont;
  std::string standartFbPhoto;  // picture resource paths
  std::string zozudaPhoto;
  std::string shineForConfirmButton;

  static MaterialSpriteManager* instance();

  // By item id as text: the "preview" sprite from the shop table, else the materials table. A
  // missing item or "preview" logs "NO PREVIEW" and looks up the empty name.
  const SpriteAsset* GetSprite(std::string_view sid) const;
  // By item id as a number: the materials table only.
  const SpriteAsset* GetSprite(int sid) const;
  // By name: shop, then materials, then islands.
  const SpriteAsset* GetSpriteByNameFull(std::string_view preview) const;
  // Configuration "storage"[sid]["preview"] ("" when the item has none).
  std::string GetSpriteName(int sid) const;
  const SpriteAsset* GetIslandSprite(int sid) const;
  const SpriteAsset* GetIslandSprite(std::string_view preview) const;
  const SpriteAsset* GetShopSprite(std::string_view sid) const;
  const SpriteAsset* GetShopSpriteByName(std::string_view preview) const;
  const SpriteAsset* GetSpriteByName(std::string_view preview) const;

  // How a picture of NATIVE size fits a box: shrinking only, or (bigger) to the box whatever its size.
  enum class AspectLock { Free, BasedOnHeight, BasedOnWidth };
  struct Fit {
    eng::Vec2 size;
    AspectLock lock = AspectLock::Free;
  };
  static Fit FitSize(eng::Vec2 native, float maxWidth, float maxHeight, bool bigger);
  // The widget takes the fitted size; a sprite without a size of its own (a placeholder) is fitted
  // from the size it has.
  static void MakeSpritePerfect(eng::ui::Sprite* sprite, float maxWidth, float maxHeight);
  static void MakeSpritePerfectBigger(eng::ui::Sprite* sprite, float maxWidth, float maxHeight);

  // The font of the label on OBJECT; logs "MISSING_GAME_OBJECT" for no object.
  static std::optional<std::string> GetUIFont(const eng::GameObject* object);

  const SpriteTable& materials() const { return materials_; }
  const SpriteTable& shop() const { return shop_; }
  const SpriteTable& islands() const { return islands_; }
  // Builds the three tables from the lists (done at creation; call again after changing them).
  void BuildTables();

  void Awake() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  std::string PreviewOf(std::string_view sid, bool logMissing) const;

  SpriteTable materials_;
  SpriteTable shop_;
  SpriteTable islands_;
};

// One atlas of the atlas index: its sprites by name ("*" in SPRITES: every sprite of the atlas).
struct AtlasSpriteMat {
  std::string atlas;
  std::string material;
  std::vector<std::string> sprites;
  std::map<std::string, SpriteAsset, std::less<>> spriteTable;
};

class AtlasManager : public eng::Component {
  SKY_COMPONENT(AtlasManager)

 public:
  struct ASM_Return {
    SpriteAsset sprite;
    const AtlasSpriteMat* AtlasSpriteMaterial = nullptr;
  };

  std::vector<AtlasSpriteMat> AtlasSpriteMaterial;

  // The scene's manager with its tables built; logs an error and gives null when there is none.
  static AtlasManager* Instance();

  std::optional<std::string> GetSpriteName(std::string_view sid) const;
  std::optional<ASM_Return> GetSpriteByID(std::string_view sid) const;
  // The first atlas, in list order, that holds the name.
  std::optional<ASM_Return> GetSpriteByName(std::string_view spriteName) const;

  void BuildTables();
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool built_ = false;
};

}  // namespace sky
