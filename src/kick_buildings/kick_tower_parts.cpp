#include "kick_buildings/kick_tower_parts.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "trade/server_messages.h"
#include "stock/bonus_item.h"
#include "ui/cloud.h"
#include "ui/sprite_renderer.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

namespace json = boost::json;

namespace {

const json::value* UnitsEntryOf(const json::value& worlds, int id) {
  return eng::json::path(worlds, {eng::SceneManager::ActiveSceneName(), "units", std::to_string(id)});
}

}  // namespace

json::value* OwnServerEntry(const Unit& unit) {
  UserController* uc = UserController::instance();
  const Replace* rep = unit.replace();
  if (!uc || !rep) return nullptr;
  const json::value* worlds = eng::json::find(uc->serverUserJsonFile(), "worlds");
  return worlds ? const_cast<json::value*>(UnitsEntryOf(*worlds, rep->id)) : nullptr;
}

std::optional<int> ServerKickCount(const Unit& unit, std::string_view what) {
  UserController* uc = UserController::instance();
  const Replace* rep = unit.replace();
  if (!uc || !rep) return std::nullopt;
  const json::value* entry = nullptr;
  if (Unit::FriendWorld()) {
    if (const json::value* worlds = eng::json::path(uc->friendJsonFile(), {"data", "json", "worlds"}))
      entry = UnitsEntryOf(*worlds, rep->id);
  } else {
    entry = OwnServerEntry(unit);
  }
  const json::value* kicks = entry ? eng::json::find(*entry, "kicks") : nullptr;
  if (!kicks) return std::nullopt;
  std::optional<std::int64_t> n = server_messages::Amount(kicks);
  if (!n) eng::log::warning(std::string(what) + ": the server's kick count is not a count; 0 is taken");
  return static_cast<int>(std::min<std::int64_t>(n.value_or(0), INT32_MAX));
}

void ClearServerGuests(const Unit& unit) {
  if (json::value* own = OwnServerEntry(unit))
    if (json::object* o = own->if_object())
      if (json::value* guests = o->if_contains("guests"); guests && guests->is_object()) guests->as_object().clear();
}

BonusItem* PutLevelBubble(Unit& unit, const std::map<int, int>& roll) {
  eng::GameObject* bubble = CreateBonusBubble(&unit);
  float h = unit.spriteHeight();
  if (h < 1) h *= 2;
  bubble->setLocalPosition({0, h, 0});
  bubble->setLocalEulerAngles({0, 0, 0});
  if (const SpriteRenderer* own = unit.sprite())
    for (SpriteRenderer* r : bubble->GetComponentsInChildren<SpriteRenderer>(true)) {
      if (Cloud::CheckCloud(r)) continue;
      r->sortingLayerName = own->sortingLayerName;
      r->order = own->order + r->order + 3;
    }
  BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true);
  if (bonus) bonus->sidAndCount = roll;
  return bonus;
}

}  // namespace sky
