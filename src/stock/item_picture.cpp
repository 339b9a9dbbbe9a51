/*
 * Puts an item's sprite on a widget, scaled into the given box; without a sprite manager or a
 * sprite for the id, the widget gets a placeholder name and the full box size.
 */
#include "stock/item_picture.h"

#include <string>

#include "core/material_sprite_manager.h"
#include "engine/ui/sprite.h"

namespace sky {

void ShowItemPicture(eng::ui::Sprite* sprite, std::string_view sid, float maxWidth, float maxHeight) {
  if (!sprite) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (const SpriteAsset* item = sprites ? sprites->GetSprite(sid) : nullptr) {
    item->ApplyTo(*sprite);
    MaterialSpriteManager::MakeSpritePerfect(sprite, maxWidth, maxHeight);
    return;
  }
  sprite->setAtlas("");
  sprite->setSpriteName("storage_" + std::string(sid));
  sprite->SetDimensions(maxWidth, maxHeight);
}

}  // namespace sky
