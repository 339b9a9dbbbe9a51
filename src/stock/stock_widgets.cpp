/*
 * Gives the stock's windows and icons their common lookups in the "storage" configuration, item
 * pictures, click binding and random numbers. StorageText builds on StorageEntry, and both
 * IconUniform and SeedIconRandom work on the one generator held by iconRandom.
 */
#include "stock/stock_widgets.h"

#include <boost/json/value.hpp>

#include <random>
#include <utility>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"

namespace sky {

const boost::json::value* StorageEntry(std::string_view sid) {
  const boost::json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

std::string StorageText(std::string_view sid, std::string_view key) {
  const boost::json::value* e = StorageEntry(sid);
  return e ? eng::json::getString(*e, key) : "";
}

void ShowItemPicture(eng::ui::Sprite* sprite, std::string_view sid, float maxWidth, float maxHeight) {
  if (!sprite) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  // A missing sprite manager is handled like a missing picture: both fall through to the
  // placeholder, which is set to the full box size.
  if (const SpriteAsset* item = sprites ? sprites->GetSprite(sid) : nullptr) {
    item->ApplyTo(*sprite);
    MaterialSpriteManager::MakeSpritePerfect(sprite, maxWidth, maxHeight);
    return;
  }
  sprite->setAtlas("");
  sprite->setSpriteName("storage_" + std::string(sid));
  sprite->SetDimensions(maxWidth, maxHeight);
}

void BindClick(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* button = go->GetComponent<eng::ui::Button>();
  if (!button) button = go->AddComponent<eng::ui::Button>();
  // Handlers add up, so binding the same button twice runs both functions on one click; the
  // windows bind in Awake for that reason.
  button->onClick.Add(std::move(fn));
}

namespace {
std::mt19937& iconRandom() {
  static std::mt19937 r{std::random_device{}()};
  return r;
}
}  // namespace

float IconUniform(float a, float b) {
  // The standard distribution requires a <= b, so a call with (0.5, -0.5) is turned into (-0.5,
  // 0.5).
  if (b < a) std::swap(a, b);
  return std::uniform_real_distribution<float>(a, b)(iconRandom());
}

void SeedIconRandom(unsigned seed) { iconRandom().seed(seed); }

}  // namespace sky
