/*
 * Reads values out of a storage entry for units that pay from a bubble, and hangs that bubble
 * under a unit. A caller that wants a single bubble must ask HangingBubble first, since PutUp
 * makes a new one without checking. PutUp fills it with the roll, sorts its sprites over the
 * unit's and then places it.
 */
#include "workers/payout_bubble.h"

#include <boost/json/value.hpp>

#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "stock/bonus_item.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky::payout {

namespace {
const boost::json::value* present(const boost::json::value* entry, const char* key) {
  const boost::json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  return v && !v->is_null() ? v : nullptr;
}
}  // namespace

int EntryInt(const boost::json::value* entry, const char* key) {
  const boost::json::value* v = present(entry, key);
  return v ? static_cast<int>(eng::json::parseInt64(eng::json::asString(*v)).value_or(0)) : 0;
}

std::string EntryText(const boost::json::value* entry, const char* key) {
  const boost::json::value* v = present(entry, key);
  return v ? eng::json::asString(*v) : std::string();
}

BonusItem* HangingBubble(const Unit& unit) {
  for (eng::GameObject* child : unit.gameObject()->children())
    if (auto* bonus = child->GetComponentInChildren<BonusItem>(true)) return bonus;
  return nullptr;
}

void PutUp(Unit& unit, const std::map<int, int>& roll, int order, const std::string& picture) {
  eng::GameObject* bubble = CreateBonusBubble(&unit);
  if (!bubble) return;
  bubble->setLocalEulerAngles({0, 0, 0});
  if (const SpriteRenderer* own = unit.sprite())
    for (SpriteRenderer* r : bubble->GetComponentsInChildren<SpriteRenderer>(true)) {
      // Sprites that CheckCloud recognises keep their own layer and order. For the others the
      // three orders add up: a unit at 10, a bubble sprite at 2 and ORDER 3 give 15, so they keep
      // their order among themselves.
      if (Cloud::CheckCloud(r)) continue;
      r->sortingLayerName = own->sortingLayerName;
      r->order = own->order + r->order + order;
    }
  if (BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true))
    for (const auto& [item, count] : roll) bonus->sidAndCount[item] += count;
  const MaterialSpriteManager* m = MaterialSpriteManager::instance();
  const SpriteAsset* asset = m ? m->GetSprite(std::string_view(picture)) : nullptr;
  // Without an asset the raw id is kept as the sprite's name.
  if (SpriteRenderer* look = bubble->GetComponent<SpriteRenderer>()) look->sprite = asset ? asset->WorldName() : picture;
  bubble->setLocalPosition(Cloud::getTopOfSprite(unit.gameObject(), bubble, Cloud::CloudPos::BOTTOMCENTER));
}

}  // namespace sky::payout
