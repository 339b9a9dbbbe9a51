#include "events/event_island.h"

#include <algorithm>

#include "core/templates_manager.h"
#include "engine/log.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"

namespace sky {

void EventIsland::PlaceOnIsland(eng::GameObject* unitObject, const UnitData& record) {
  eng::Handle<eng::GameObject> object(unitObject);
  Island::PlaceOnIsland(unitObject, record);
  // A record the island refused has had its object dropped.
  Unit* unit = object ? object->GetComponentInChildren<Unit>(true) : nullptr;
  if (!unit || !unit->replace() || unit->replace()->unitIsland.get() != this) return;
  // The event island has no zones: it is open as a whole.
  unit->replace()->blockState = IReplace::BlockState::FREE;
  placedUnits.emplace_back(unit);
}

bool EventIsland::CheckPlacedUnits(std::vector<std::string> sidsTospawn) const {
  if (placedUnits.size() < sidsTospawn.size()) return false;
  for (const eng::Handle<Unit>& unit : placedUnits) {
    if (!unit) return false;
    auto it = std::find(sidsTospawn.begin(), sidsTospawn.end(), unit->sid);
    if (it == sidsTospawn.end()) return false;
    sidsTospawn.erase(it);
  }
  return true;
}

void EventIsland::RemoveAllSpawnedUnits() {
  for (const eng::Handle<Unit>& unit : placedUnits)
    if (Replace* replace = unit ? unit->replace() : nullptr) replace->DeleteUnit();
  placedUnits = {};
}

void EventIsland::PlaceOnIslandSids(const std::vector<UnitPosition>& sidsToPlace) {
  TemplatesManager* templates = TemplatesManager::instance();
  if (!templates) {
    eng::log::error("EventIsland: no templates manager; no decorations placed");
    return;
  }
  for (const UnitPosition& p : sidsToPlace) {
    const eng::Handle<EventIsland> self(this);
    templates->TryLoadUnit(std::to_string(p.sid), [self, p](const std::string& sid) {
      if (self) self->PlaceUnitOnPosition(sid, p.x, p.z);
    });
  }
}

void EventIsland::PlaceUnitOnPosition(const std::string& sid, int x, int z) {
  // Checked first: writing a cell outside the grid would reach past it.
  GridNode* cell = Node(x, z);
  if (!cell) {
    eng::log::warning("Wrong position");
    eng::log::error("EventIsland: decoration " + eng::log::cut(sid) + " at (" + std::to_string(x) + ", " +
                    std::to_string(z) + ") lies outside the " + std::to_string(cells) + " x " + std::to_string(rows) +
                    " grid; not placed");
    return;
  }
  TemplatesManager* templates = TemplatesManager::instance();
  if (!templates || !templates->GetUnit(sid)) return;  // "Can't find unit" logged
  eng::GameObject* root = templates->InstantiateUnit(sid);
  Unit* unit = root ? root->GetComponentInChildren<Unit>(true) : nullptr;
  Replace* replace = unit ? unit->replace() : nullptr;
  if (!unit || !replace) {
    eng::log::error("EventIsland: the template of " + eng::log::cut(sid) + " has no unit with a placement");
    if (root) eng::Destroy(root);
    return;
  }
  placedUnits.emplace_back(unit);
  if (unit->sid.empty()) unit->sid = sid;
  const eng::Vec2 footprint{1, 1};
  unit->setLengthXwidth(footprint);

  const eng::Vec2 position{float(x), float(z)};
  replace->positionInGrid = position;
  replace->fromShop = false;
  replace->unitIsland = this;
  replace->blockState = IReplace::BlockState::FREE;
  root->SetParent(gameObject());
  const eng::Vec2 local = ConvertToWorldDimention(position);
  root->setLocalPosition({local.x, local.y, 0});

  cell->isWall = true;
  const bool listed = std::any_of(cell->obj.begin(), cell->obj.end(), [root](const auto& h) { return h.get() == root; });
  if (!listed) cell->obj.emplace_back(root);
  PathGridChanged();

  const int depth = Replace::CalculateUnitDepth(position, footprint);
  const std::vector<SpriteRenderer*> sprites = unit->gameObject()->GetComponentsInChildren<SpriteRenderer>(true);
  const int first = sprites.empty() ? 0 : sprites.front()->order;
  for (SpriteRenderer* r : sprites) {
    r->order = r->order + depth - first;
    r->sortingLayerName = objectsSortLevel;
  }

  unit->initializationData.formulaId = std::vector<std::string>{};
  if (UserController* uc = UserController::instance()) uc->BuyUnit(unit->gameObject());
}

}  // namespace sky
