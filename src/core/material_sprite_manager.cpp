/*
 * Finds the sprite for an item id or a preview name. Ids go through the configuration's "storage"
 * section to a preview name, which is then looked up in tables built from the lists held in the
 * component's fields. MaterialSpriteManager keeps separate material, shop and island tables,
 * filled in Awake, while AtlasManager keeps one table per atlas entry and builds them on the first
 * Instance call. The sizing helpers work apart from the tables and fit a widget into a box.
 */
#include "core/material_sprite_manager.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace sky {
namespace json = boost::json;

namespace {

// The result points into the table, so rebuilding the tables makes earlier results invalid.
const SpriteAsset* lookup(const MaterialSpriteManager::SpriteTable& table, std::string_view name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

// Adds the entries of LIST; "Atlas/*" adds every sprite of the atlas. The first of a name stays.
void fill(MaterialSpriteManager::SpriteTable& table, const std::vector<std::string>& list) {
  // Starting empty lets BuildTables run again without entries of an old list staying behind.
  table.clear();
  for (const std::string& entry : list) {
    if (entry.empty()) continue;
    SpriteAsset s = SpriteAsset::Parse(entry);
    // A bare "*" without an atlas is not a wildcard; it is stored below as an ordinary name.
    if (s.name == "*" && !s.atlas.empty()) {
      auto& textures = eng::ui::Frame::textures();
      // The atlas has to be loaded before its sprite names can be listed.
      if (!textures.hasAtlas(s.atlas)) textures.loadAtlas(s.atlas);
      for (const std::string& name : textures.spriteNames(s.atlas)) table.emplace(name, SpriteAsset{s.atlas, name});
      continue;
    }
    table.emplace(s.name, std::move(s));
  }
}

// Configuration "storage"[sid]["preview"], or nullopt when the item or its "preview" is missing.
std::optional<std::string> previewOf(std::string_view sid) {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* item = storage ? eng::json::find(*storage, sid) : nullptr;
  const json::value* preview = item ? eng::json::find(*item, "preview") : nullptr;
  // Plain values other than texts are let through and turned into text, so a preview written as a
  // number still gives a name.
  if (!preview || preview->is_null() || preview->is_object() || preview->is_array()) return std::nullopt;
  return eng::json::asString(*preview);
}

}  // namespace

// ---- SpriteAsset ----

SpriteAsset SpriteAsset::Parse(std::string_view text) {
  // The last slash divides, so an atlas name may hold slashes itself: "ui/shop/apple" gives atlas
  // "ui/shop" and name "apple". Without a slash the atlas stays empty.
  const std::size_t slash = text.rfind('/');
  if (slash == std::string_view::npos) return {{}, std::string(text)};
  return {std::string(text.substr(0, slash)), std::string(text.substr(slash + 1))};
}

void SpriteAsset::ApplyTo(eng::ui::Sprite& widget) const {
  widget.setAtlas(atlas);
  widget.setSpriteName(name);
}

// ---- MaterialSpriteManager ----

MaterialSpriteManager* MaterialSpriteManager::instance() { return eng::SceneInstance<MaterialSpriteManager>::Get(); }

void MaterialSpriteManager::Awake() {
  // The renderer has no per-object materials, so the drag tool's sprite material is not taken here.
  BuildTables();
}

// Reads the three lists as they are now; a list changed later has no effect until this runs again.
void MaterialSpriteManager::BuildTables() {
  fill(materials_, materialsSprites);
  fill(shop_, shopSprites);
  fill(islands_, islandSprites);
}

// A missing preview gives an empty text, which callers can't tell from a preview that is itself
// empty; previewOf keeps the two apart.
std::string MaterialSpriteManager::PreviewOf(std::string_view sid, bool logMissing) const {
  auto preview = previewOf(sid);
  if (!preview) {
    if (logMissing) eng::log::warning("NO PREVIEW");
    return {};
  }
  return *preview;
}

// The shop table wins when both tables know the name. A missing preview is logged and the search
// goes on with an empty name.
const SpriteAsset* MaterialSpriteManager::GetSprite(std::string_view sid) const {
  const std::string name = PreviewOf(sid, true);
  if (const SpriteAsset* s = lookup(shop_, name)) return s;
  return lookup(materials_, name);
}

// Unlike the overload taking a text id, this one searches the materials alone and logs nothing
// when the preview is missing.
const SpriteAsset* MaterialSpriteManager::GetSprite(int sid) const {
  auto preview = previewOf(std::to_string(sid));
  return preview ? lookup(materials_, *preview) : nullptr;
}

// Takes a preview name, not an id. The order decides which picture is used when a name is in
// several tables: shop, then materials, then islands.
const SpriteAsset* MaterialSpriteManager::GetSpriteByNameFull(std::string_view preview) const {
  if (const SpriteAsset* s = lookup(shop_, preview)) return s;
  if (const SpriteAsset* s = lookup(materials_, preview)) return s;
  return lookup(islands_, preview);
}

std::string MaterialSpriteManager::GetSpriteName(int sid) const { return PreviewOf(std::to_string(sid), false); }

const SpriteAsset* MaterialSpriteManager::GetIslandSprite(int sid) const {
  auto preview = previewOf(std::to_string(sid));
  return preview ? lookup(islands_, *preview) : nullptr;
}

const SpriteAsset* MaterialSpriteManager::GetIslandSprite(std::string_view preview) const {
  return lookup(islands_, preview);
}

const SpriteAsset* MaterialSpriteManager::GetShopSprite(std::string_view sid) const {
  auto preview = previewOf(sid);
  return preview ? lookup(shop_, *preview) : nullptr;
}

const SpriteAsset* MaterialSpriteManager::GetShopSpriteByName(std::string_view preview) const {
  return lookup(shop_, preview);
}

const SpriteAsset* MaterialSpriteManager::GetSpriteByName(std::string_view preview) const {
  return lookup(materials_, preview);
}

MaterialSpriteManager::Fit MaterialSpriteManager::FitSize(eng::Vec2 native, float maxWidth, float maxHeight, bool bigger) {
  // Without BIGGER a picture that already fits keeps its size; with it, small pictures are scaled
  // up to the box too.
  if (!bigger && native.y <= maxHeight && native.x <= maxWidth) return {native, AspectLock::Free};
  // A picture with no area has no proportions to keep; it takes the box.
  if (native.x <= 0 || native.y <= 0) return {{maxWidth, maxHeight}, AspectLock::Free};
  // The longer side takes its limit and the other follows in proportion. In a 50 by 50 box, 100 by
  // 200 becomes 25 by 50 and 200 by 100 becomes 50 by 25. A square picture goes by its width.
  if (native.x < native.y) return {{maxHeight * native.x / native.y, maxHeight}, AspectLock::BasedOnHeight};
  return {{maxWidth, maxWidth * native.y / native.x}, AspectLock::BasedOnWidth};
}

namespace {
void fitWidget(eng::ui::Sprite* sprite, float maxWidth, float maxHeight, bool bigger) {
  if (!sprite) return;
  eng::Vec2 native = sprite->nativeSize();
  // Without a usable native size the widget's present size supplies the proportions.
  if (native.x <= 0 || native.y <= 0) native = sprite->size();
  const auto fit = MaterialSpriteManager::FitSize(native, maxWidth, maxHeight, bigger);
  // Just the size is applied; the aspect lock in FIT is left for other callers of FitSize.
  sprite->SetDimensions(fit.size.x, fit.size.y);
}
}  // namespace

void MaterialSpriteManager::MakeSpritePerfect(eng::ui::Sprite* sprite, float maxWidth, float maxHeight) {
  fitWidget(sprite, maxWidth, maxHeight, false);
}

void MaterialSpriteManager::MakeSpritePerfectBigger(eng::ui::Sprite* sprite, float maxWidth, float maxHeight) {
  fitWidget(sprite, maxWidth, maxHeight, true);
}

// A null object is logged, while an object without a label gives nullopt silently.
std::optional<std::string> MaterialSpriteManager::GetUIFont(const eng::GameObject* object) {
  if (!object) {
    eng::log::error("MISSING_GAME_OBJECT");
    return std::nullopt;
  }
  if (const auto* label = object->GetComponent<eng::ui::Label>()) return label->font();
  return std::nullopt;
}

void MaterialSpriteManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("outlineMaterial", outlineMaterial);
  v.Field("shineResourceMaterial", shineResourceMaterial);
  v.Field("defaultSpriteMaterial", defaultSpriteMaterial);
  v.Field("clippingAreaSpriteMaterial", clippingAreaSpriteMaterial);
  v.Field("mainFont", mainFont);
  v.Field("shaderMaterial", shaderMaterial);
  v.Field("materialsSprites", materialsSprites);
  v.Field("shopSprites", shopSprites);
  v.Field("islandSprites", islandSprites);
  v.Field("MainFont", MainFont);
  v.Field("RedFont", RedFont);
  v.Field("BrownFont", BrownFont);
  v.Field("GreyFont", GreyFont);
  v.Field("standartFbPhoto", standartFbPhoto);
  v.Field("zozudaPhoto", zozudaPhoto);
  v.Field("shineForConfirmButton", shineForConfirmButton);
}

// ---- AtlasManager ----

AtlasManager* AtlasManager::Instance() {
  AtlasManager* m = eng::SceneInstance<AtlasManager>::Get();
  if (!m) {
    eng::log::error("AtlasManager: There is no \"AtlasManager object in scene\"");
    return nullptr;
  }
  // Built on first use, and again after VisitFields has read a new list, so callers coming through
  // here find filled tables.
  if (!m->built_) m->BuildTables();
  return m;
}

void AtlasManager::BuildTables() {
  for (AtlasSpriteMat& entry : AtlasSpriteMaterial) {
    // Each entry has its own table, so the same sprite name can appear under several atlases;
    // emplace keeps the first within one entry.
    entry.spriteTable.clear();
    for (const std::string& name : entry.sprites) {
      if (name != "*") {
        entry.spriteTable.emplace(name, SpriteAsset{entry.atlas, name});
        continue;
      }
      // As in the sprite manager's lists, "*" stands for every sprite of the atlas.
      auto& textures = eng::ui::Frame::textures();
      if (!textures.hasAtlas(entry.atlas)) textures.loadAtlas(entry.atlas);
      for (const std::string& n : textures.spriteNames(entry.atlas)) entry.spriteTable.emplace(n, SpriteAsset{entry.atlas, n});
    }
  }
  built_ = true;
}

// Gives nullopt when the storage section, the item or its preview is missing, so GetSpriteByID
// stops before searching for a name.
std::optional<std::string> AtlasManager::GetSpriteName(std::string_view sid) const {
  const json::value* storage = App::GetJsonData("storage");
  if (!storage || !eng::json::find(*storage, sid)) return std::nullopt;
  return previewOf(sid);
}

std::optional<AtlasManager::ASM_Return> AtlasManager::GetSpriteByID(std::string_view sid) const {
  auto name = GetSpriteName(sid);
  if (!name) return std::nullopt;
  return GetSpriteByName(*name);
}

std::optional<AtlasManager::ASM_Return> AtlasManager::GetSpriteByName(std::string_view spriteName) const {
  // Entries are searched in list order and the first one holding the name wins. The result carries
  // the entry's address, so it must not be kept past a change of the list.
  for (const AtlasSpriteMat& entry : AtlasSpriteMaterial) {
    auto it = entry.spriteTable.find(spriteName);
    if (it != entry.spriteTable.end()) return ASM_Return{it->second, &entry};
  }
  return std::nullopt;
}

void AtlasManager::VisitFields(eng::FieldVisitor& v) {
  // One JSON array serves both directions: writing fills it from the entries before FieldJson,
  // reading parses it afterwards. The sprite tables are left out because they can be rebuilt from
  // the names.
  json::value list = json::array();
  if (!v.reading()) {
    for (const AtlasSpriteMat& e : AtlasSpriteMaterial) {
      json::array sprites;
      for (const auto& s : e.sprites) sprites.emplace_back(s);
      list.as_array().emplace_back(json::object{{"atlas", e.atlas}, {"material", e.material}, {"sprites", sprites}});
    }
  }
  v.FieldJson("AtlasSpriteMaterial", list);
  // When reading, anything but an array leaves the present entries and their tables untouched.
  if (!v.reading() || !list.is_array()) return;
  AtlasSpriteMaterial.clear();
  for (const json::value& item : list.as_array()) {
    AtlasSpriteMat e;
    e.atlas = eng::json::getString(item, "atlas");
    e.material = eng::json::getString(item, "material");
    // An entry without a "sprites" array is still added, with no names; array members that are not
    // texts are skipped.
    if (const json::value* s = eng::json::find(item, "sprites"); s && s->is_array())
      for (const json::value& name : s->as_array())
        if (name.is_string()) e.sprites.emplace_back(name.as_string());
    AtlasSpriteMaterial.push_back(std::move(e));
  }
  // The new entries have empty tables, so the next Instance call must build them.
  built_ = false;
}

}  // namespace sky
